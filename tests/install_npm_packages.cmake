# Installs a test folder's npm packages into WORK with npm ci, exactly as
# SOURCE's package-lock.json pins them: the browser tests' (tests/browser:
# puppeteer-core, axe-core) and the JavaScript unit tests' (tests/js:
# happy-dom), as the build installs them, and Stryker (bench/js_mutation),
# as bench/js_mutation.sh installs it. Where SOURCE/files.cmake names files
# (sag_browser_test_files), it copies them beside the packages; then it
# touches WORK/installed. npm ci runs again only when the lock file changes,
# or the package PACKAGE is not there, and takes packages from npm's cache
# where it can. With OPTIONAL, as the build runs it, a failed npm ci is a
# warning.
#
#   cmake -DNPM=... -DSOURCE=tests/browser -DWORK=... -DPACKAGE=puppeteer-core [-DOPTIONAL=ON]
#         -P install_npm_packages.cmake
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${WORK})
if(EXISTS ${SOURCE}/files.cmake)
    include(${SOURCE}/files.cmake)
    foreach(name IN LISTS sag_browser_test_files)
        file(COPY ${SOURCE}/${name} DESTINATION ${WORK})
    endforeach()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE}/package-lock.json ${WORK}/package-lock.json
    RESULT_VARIABLE changed)
if(changed OR NOT EXISTS ${WORK}/node_modules/${PACKAGE})
    file(COPY ${SOURCE}/package.json ${SOURCE}/package-lock.json DESTINATION ${WORK})
    execute_process(COMMAND ${NPM} ci --include=dev --prefer-offline --no-audit --no-fund --loglevel=error
        WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(NOT result EQUAL 0)
        file(REMOVE ${WORK}/package-lock.json)
        if(OPTIONAL)
            message(WARNING "npm ci of the packages of ${SOURCE} failed; the tests will "
                            "try again:\n${log}")
            return()
        endif()
        message(FATAL_ERROR "npm ci of the packages of ${SOURCE} failed:\n${log}")
    endif()
endif()
file(TOUCH ${WORK}/installed)
