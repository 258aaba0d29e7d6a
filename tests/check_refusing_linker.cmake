# Configures and builds the programs in BUILD_DIR with CXX, a compiler whose
# linker refuses the GNU-only link options, then checks that the configure
# saw each refusal and that the programs print the same bytes and exit with
# the same status as FLATSAG and HANGSAG, built with every option.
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

# Every way a run can end: usage, results, the limit, no layout, out of range.
set(runs
    "flatsag|"
    "flatsag|27 0. 213. 7.89125 34.5 15."
    "flatsag|3 0 50 10 0 -2"
    "flatsag|64 -1.7976931348623157e308 -1.7976931348623157e308 0 45 0"
    "flatsag|65 0 10 1 0 0"
    "flatsag|3 0 50 10 0 10.01"
    "flatsag|3 nan 50 10 0 2"
    "hangsag|"
    "hangsag|21 100. 5.62475 5.0 10."
    "hangsag|3 0 10 -90 -2"
    "hangsag|64 -1.7976931348623157e308 0 0 0"
    "hangsag|0 10 2 0 0")
foreach(run IN LISTS runs)
    string(REPLACE "|" ";" run "${run}")
    list(GET run 0 program)
    list(LENGTH run fields)
    set(args "")
    if(fields GREATER 1)
        list(GET run 1 line)
        separate_arguments(args UNIX_COMMAND "${line}")
    endif()
    string(TOUPPER ${program} reference)
    execute_process(COMMAND ${${reference}} ${args}
        RESULT_VARIABLE expected_status OUTPUT_VARIABLE expected_out)
    execute_process(COMMAND ${BUILD_DIR}/bin/${program} ${args}
        RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT status STREQUAL expected_status OR NOT out STREQUAL expected_out OR NOT err STREQUAL "")
        message(FATAL_ERROR "${program} ${args}: status ${status}, expected ${expected_status}\n"
                            "printed:\n${out}${err}\nexpected:\n${expected_out}")
    endif()
endforeach()
