# Builds the release files twice, in two folders of WORK, one after the
# other, and fails unless the Debian packages are byte-identical and, in a
# git checkout, so are the source releases (package_source), each holding
# exactly the committed files under one folder, NAME.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${WORK})

set(builds first second)
foreach(build IN LISTS builds)
    set(dir ${WORK}/${build})
    execute_process(
        COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${dir} -G ${GENERATOR}
                -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=${BUILD_TYPE} -DBUILD_TESTING=OFF
                -DCMAKE_CXX_FLAGS=${CXX_FLAGS} -DCMAKE_EXE_LINKER_FLAGS=${LINKER_FLAGS}
                -DSAG_STATIC=${STATIC}
        RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(result EQUAL 0)
        execute_process(COMMAND ${CMAKE_COMMAND} --build ${dir}
            RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
    endif()
    if(result EQUAL 0)
        execute_process(COMMAND ${CPACK} -G DEB WORKING_DIRECTORY ${dir}
            RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
    endif()
    if(result EQUAL 0 AND GIT_CHECKOUT)
        execute_process(COMMAND ${CMAKE_COMMAND} --build ${dir} --target package_source
            RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
    endif()
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the ${build} build of the release files failed:\n${log}")
    endif()
endforeach()

set(files)
file(GLOB packages RELATIVE ${WORK}/first ${WORK}/first/*.deb)
list(APPEND files ${packages})
if(GIT_CHECKOUT)
    list(APPEND files ${NAME}.tar.gz)
endif()
if(NOT packages)
    message(FATAL_ERROR "no package was written in ${WORK}/first")
endif()
foreach(file IN LISTS files)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/first/${file} ${WORK}/second/${file}
        RESULT_VARIABLE differ)
    if(NOT differ EQUAL 0)
        message(FATAL_ERROR "${file} differs between two builds of one commit")
    endif()
    message(STATUS "${file}: the same bytes from both builds")
endforeach()

if(GIT_CHECKOUT)
    execute_process(COMMAND ${GIT} -C ${SOURCE_DIR} ls-tree -r --name-only HEAD OUTPUT_VARIABLE tracked)
    string(REGEX REPLACE "([^\n]+)" "${NAME}/\\1" expected "${tracked}")
    execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${WORK}/first/${NAME}.tar.gz
        OUTPUT_VARIABLE listing)
    # The listing names the folders too: keep the files.
    string(REGEX REPLACE "[^\n]*/\n" "" listing "${listing}")
    string(REGEX MATCHALL "[^\n]+" listed "${listing}")
    string(REGEX MATCHALL "[^\n]+" expected "${expected}")
    list(SORT listed)
    list(SORT expected)
    if(NOT listed STREQUAL expected)
        message(FATAL_ERROR "${NAME}.tar.gz holds:\n${listing}\nbut the committed files are:\n${tracked}")
    endif()
endif()
