# Configures and builds the programs in BUILD_DIR with CXX, a compiler whose
# linker refuses the GNU-only link options, then checks that the configure
# saw each refusal and that the programs print the same bytes and exit with
# the same status as FLATSAG and HANGSAG, built with every option, on every
# argument list of LISTS (with COMPARE_RUNS, run by BASH).
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${BUILD_DIR})
execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${BUILD_DIR} -G ${GENERATOR}
            -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
            -DCMAKE_CXX_FLAGS=${CXX_FLAGS} -DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}
    RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "configure with the refusing linker failed:\n${log}")
endif()

set(options SAG_LINKER_Z_RELRO SAG_LINKER_Z_NOW SAG_LINKER_AS_NEEDED SAG_LINKER_GC_SECTIONS
    SAG_LINKER_STATIC_LIBSTDCXX SAG_LINKER_STATIC_LIBGCC)
load_cache(${BUILD_DIR} READ_WITH_PREFIX seen_ ${options})
foreach(option IN LISTS options)
    if(seen_${option})
        message(FATAL_ERROR "${option} was taken as accepted by a linker that refuses it")
    endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target flatsag hangsag
    RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "build with the refusing linker failed:\n${log}")
endif()

# Every argument list of LISTS, compared with the programs built with every
# option.
execute_process(
    COMMAND ${BASH} ${COMPARE_RUNS} --names "every link option" "the refusing linker" ${LISTS} ${FLATSAG} ${HANGSAG}
            ${BUILD_DIR}/bin/flatsag ${BUILD_DIR}/bin/hangsag
    RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the programs built with the refusing linker print otherwise:\n${report}")
endif()
message(STATUS "${report}")
