# Builds the Debian package from BUILD_DIR into OUT_DIR and checks that it
# holds the two programs and their man pages, and no other file.
file(REMOVE_RECURSE ${OUT_DIR})
execute_process(COMMAND ${CPACK} -G DEB -B ${OUT_DIR}
    WORKING_DIRECTORY ${BUILD_DIR} RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
file(GLOB packages ${OUT_DIR}/*.deb)
list(LENGTH packages count)
if(NOT result EQUAL 0 OR NOT count EQUAL 1)
    message(FATAL_ERROR "cpack -G DEB failed:\n${log}")
endif()

execute_process(COMMAND ${DPKG_DEB} -c ${packages}
    RESULT_VARIABLE result OUTPUT_VARIABLE listing)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "dpkg-deb -c ${packages} failed")
endif()

# Keep the paths of regular files: the last field of every line not naming a folder.
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(files)
foreach(line IN LISTS lines)
    if(line MATCHES "^-.* (\\./[^ ]+)$")
        list(APPEND files ${CMAKE_MATCH_1})
    endif()
endforeach()
list(SORT files)
set(expected ./usr/bin/flatsag ./usr/bin/hangsag
    ./usr/share/man/man1/flatsag.1 ./usr/share/man/man1/hangsag.1)
if(NOT files STREQUAL expected)
    message(FATAL_ERROR "package holds:\n${listing}\nexpected files:\n  ${expected}")
endif()
