# Installs BUILD_DIR into a fresh PREFIX, checks that exactly the programs,
# their man pages, the copyright file and the changelog arrive, and runs
# every example of the installed man pages on the installed programs with
# RUN_DOC_EXAMPLES.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()

file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
set(expected ${BINDIR}/flatsag ${BINDIR}/hangsag
    ${DOCDIR}/changelog${SUFFIX} ${DOCDIR}/copyright
    ${MANDIR}/man1/flatsag.1${SUFFIX} ${MANDIR}/man1/hangsag.1${SUFFIX})
list(SORT expected)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()

# Every example in each installed man page, read from the page itself, run
# on the installed programs.
foreach(page flatsag hangsag)
    execute_process(
        COMMAND ${BASH} ${RUN_DOC_EXAMPLES} ${PREFIX}/${MANDIR}/man1/${page}.1${SUFFIX}
                ${PREFIX}/${BINDIR} ${PREFIX}-examples/${page}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "the examples of the installed ${page}(1):\n${out}")
    endif()
    message(STATUS "${out}")
endforeach()
