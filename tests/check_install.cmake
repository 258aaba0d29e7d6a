# Installs BUILD_DIR into a fresh PREFIX, checks that exactly the programs,
# their man pages, the copyright file and the changelog arrive, and that the
# installed programs print the examples their man pages show.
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

# Runs the installed program with the arguments after it, and fails unless
# it exits 0 having printed the lines given, joined, in EXPECTED.
function(expect_installed_run program)
    cmake_parse_arguments(PARSE_ARGV 1 run "" "" "EXPECTED")
    string(CONCAT expected ${run_EXPECTED})
    execute_process(COMMAND ${PREFIX}/${BINDIR}/${program} ${run_UNPARSED_ARGUMENTS}
        RESULT_VARIABLE result OUTPUT_VARIABLE out)
    if(NOT result EQUAL 0 OR NOT out STREQUAL expected)
        message(FATAL_ERROR "installed ${program} printed (status ${result}):\n${out}")
    endif()
endfunction()

# Offsets 0 2 0 over a chord of 19.6; both steps sqrt(96), so y is 5,
# 5 + 9.80 and 5 + 19.60.
expect_installed_run(flatsag 3 5 50 10 0 2 EXPECTED
    " 3\n"
    "                0.00      5.00     50.00\n"
    "                2.00     14.80     50.00\n"
    "                0.00     24.60     50.00\n")

# Offsets 0 1.5 2 1.5 0; the steps below the first element are sqrt(97.75),
# sqrt(99.75), sqrt(99.75) and sqrt(97.75).
expect_installed_run(hangsag 5 0 10 0 2 EXPECTED
    "  5   0.000   9.887  19.874  29.862  39.749\n"
    "  5 000.000 001.500 002.000 001.500 000.000\n")
