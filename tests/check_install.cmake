# Installs BUILD_DIR into a fresh PREFIX, checks that exactly the programs,
# their man pages, the copyright file, the changelog and the README arrive,
# and that the man pages name where the README is; and runs
# every example of the installed man pages on the installed programs with
# RUN_DOC_EXAMPLES; then that the uninstall target removes the install, and
# a staged one, and nothing else.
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
    ${DOCDIR}/changelog${SUFFIX} ${DOCDIR}/copyright ${DOCDIR}/README.md${SUFFIX}
    ${MANDIR}/man1/flatsag.1${SUFFIX} ${MANDIR}/man1/hangsag.1${SUFFIX})
list(SORT expected)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()

# Each page names the README's folder, where it lies.
foreach(page flatsag hangsag)
    if(SUFFIX STREQUAL ".gz")
        execute_process(COMMAND gzip -dc ${PREFIX}/${MANDIR}/man1/${page}.1${SUFFIX} OUTPUT_VARIABLE text)
    else()
        file(READ ${PREFIX}/${MANDIR}/man1/${page}.1 text)
    endif()
    string(FIND "${text}" "README.md${SUFFIX} in ${DOCDIR}\n" named)
    if(named EQUAL -1)
        message(FATAL_ERROR "the installed ${page}(1) does not say that the README is README.md${SUFFIX} in ${DOCDIR}")
    endif()
endforeach()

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

# The uninstall target takes all of it away again, and the prefix the
# install made with it; uninstalling again removes nothing and succeeds.
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target uninstall
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0 OR EXISTS ${PREFIX})
    message(FATAL_ERROR "the uninstall target left ${PREFIX} behind (status ${result})")
endif()

# A staged install, uninstalled: the stage is empty again, and nothing is
# removed under the prefix itself, where nothing was installed.
set(stage ${PREFIX}-stage)
file(REMOVE_RECURSE ${stage})
file(MAKE_DIRECTORY ${stage})
set(ENV{DESTDIR} ${stage})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}-real
    RESULT_VARIABLE result OUTPUT_QUIET)
unset(ENV{DESTDIR})
if(NOT result EQUAL 0 OR NOT EXISTS ${stage}${PREFIX}-real/${BINDIR}/flatsag)
    message(FATAL_ERROR "the staged install failed")
endif()
foreach(time first second)
    execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target uninstall
        RESULT_VARIABLE result OUTPUT_QUIET)
    file(GLOB_RECURSE left ${stage}/*)
    file(GLOB folders LIST_DIRECTORIES true ${stage}/*)
    if(NOT result EQUAL 0 OR left OR folders)
        message(FATAL_ERROR "uninstalling the staged install the ${time} time "
                            "(status ${result}) left ${left} ${folders}")
    endif()
endforeach()
