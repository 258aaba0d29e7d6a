# Installs the browser tests' packages (puppeteer-core, axe-core) into WORK
# with npm ci, exactly as SOURCE's package-lock.json pins them, and copies
# the tests beside them (SOURCE/files.cmake names them); then touches
# WORK/installed. npm ci runs again only when the lock file changes, and
# takes packages from npm's cache where it can. With OPTIONAL, as the build runs it, a failed npm ci is a warning.
#
#   cmake -DNPM=... -DSOURCE=tests/browser -DWORK=... [-DOPTIONAL=ON] -P install_browser_packages.cmake
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${WORK})
include(${SOURCE}/files.cmake)
foreach(name IN LISTS sag_browser_test_files)
    file(COPY ${SOURCE}/${name} DESTINATION ${WORK})
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SOURCE}/package-lock.json ${WORK}/package-lock.json
    RESULT_VARIABLE changed)
if(changed OR NOT EXISTS ${WORK}/node_modules/puppeteer-core)
    file(COPY ${SOURCE}/package.json ${SOURCE}/package-lock.json DESTINATION ${WORK})
    execute_process(COMMAND ${NPM} ci --prefer-offline --no-audit --no-fund --loglevel=error
        WORKING_DIRECTORY ${WORK} RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
    if(NOT result EQUAL 0)
        file(REMOVE ${WORK}/package-lock.json)
        if(OPTIONAL)
            message(WARNING "npm ci of the browser tests' packages failed; the browser tests will "
                            "try again:\n${log}")
            return()
        endif()
        message(FATAL_ERROR "npm ci of the browser tests' packages failed:\n${log}")
    endif()
endif()
file(TOUCH ${WORK}/installed)
