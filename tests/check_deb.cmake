# Builds the Debian package from BUILD_DIR into OUT_DIR and checks it: it
# holds the two programs, their man pages, the copyright file, the
# changelog and the README and nothing else; a dynamic build depends on a version of the C
# library; and, where LINTIAN is given, lintian --display-info --pedantic
# reports nothing at all but the tags the kind of build makes expected: in a
# SANITIZED build the sanitizers' interceptors stand in for the C library's
# checked functions, and a STATIC build is statically linked by design.
cmake_minimum_required(VERSION 3.25)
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
    ./usr/share/doc/sagtools/README.md${SUFFIX} ./usr/share/doc/sagtools/changelog${SUFFIX}
    ./usr/share/doc/sagtools/copyright
    ./usr/share/man/man1/flatsag.1${SUFFIX} ./usr/share/man/man1/hangsag.1${SUFFIX})
if(NOT files STREQUAL expected)
    message(FATAL_ERROR "package holds:\n${listing}\nexpected files:\n  ${expected}")
endif()

if(SHLIBDEPS AND NOT STATIC)
    execute_process(COMMAND ${DPKG_DEB} -f ${packages} Depends OUTPUT_VARIABLE depends)
    if(NOT depends MATCHES "(^|, )libc6 \\(>= [0-9.]+\\)")
        message(FATAL_ERROR "Depends should name a version of libc6, but is: ${depends}")
    endif()
endif()

if(LINTIAN)
    # With --fail-on none lintian exits 0 whatever tags it finds (they are
    # judged below), so any other status is lintian itself failing. A clean
    # package gives no tag at all, so silence alone proves nothing; a
    # lintian that failed leaves a status or a message of its own on
    # standard error, where a run as root has only its note about root.
    execute_process(COMMAND ${LINTIAN} --fail-on none --display-info --pedantic ${packages}
        RESULT_VARIABLE result OUTPUT_VARIABLE report ERROR_VARIABLE errors)
    string(REGEX REPLACE "running with root privileges is not recommended!\n?" "" errors "${errors}")
    if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
        message(FATAL_ERROR "lintian --display-info --pedantic ${packages} failed "
                            "(status ${result}):\n${report}${errors}")
    endif()
    set(expected_tags)
    if(SANITIZED)
        list(APPEND expected_tags hardening-no-fortify-functions)
    endif()
    if(STATIC)
        list(APPEND expected_tags statically-linked-binary)
    endif()
    string(REGEX MATCHALL "[^\n]+" lines "${report}")
    set(unexpected)
    foreach(line IN LISTS lines)
        set(tag "")
        if(line MATCHES "^[A-Z]: [^ ]+: ([^ ]+)")
            set(tag ${CMAKE_MATCH_1})
        endif()
        if(tag AND tag IN_LIST expected_tags)
            continue()
        endif()
        list(APPEND unexpected "${line}")
    endforeach()
    if(unexpected)
        message(FATAL_ERROR "lintian --display-info --pedantic ${packages}:\n${report}")
    endif()
    message(STATUS "lintian:\n${report}")
endif()
