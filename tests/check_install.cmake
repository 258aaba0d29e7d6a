# Installs BUILD_DIR into a fresh PREFIX and checks that exactly the programs
# and their man pages arrive, and that the installed programs run.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "cmake --install failed")
endif()

file(GLOB_RECURSE installed RELATIVE ${PREFIX} ${PREFIX}/*)
list(SORT installed)
set(expected bin/flatsag bin/hangsag ${MANDIR}/man1/flatsag.1 ${MANDIR}/man1/hangsag.1)
if(NOT installed STREQUAL expected)
    message(FATAL_ERROR "installed:\n  ${installed}\nexpected:\n  ${expected}")
endif()

# A single element at Y0 5 lies at (0, 5) at bearing 0.
execute_process(COMMAND ${PREFIX}/bin/flatsag 1 5 20 1 0 0
    RESULT_VARIABLE result OUTPUT_VARIABLE out)
if(NOT result EQUAL 0 OR NOT out STREQUAL " 1\n                0.00      5.00     20.00\n")
    message(FATAL_ERROR "installed flatsag printed (status ${result}):\n${out}")
endif()

# A single element hangs at Z0 7, range 0.
execute_process(COMMAND ${PREFIX}/bin/hangsag 1 7 1 0 0
    RESULT_VARIABLE result OUTPUT_VARIABLE out)
if(NOT result EQUAL 0 OR NOT out STREQUAL "  1   7.000\n  1 000.000\n")
    message(FATAL_ERROR "installed hangsag printed (status ${result}):\n${out}")
endif()
