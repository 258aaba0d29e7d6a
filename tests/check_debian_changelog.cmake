# Runs the Debian changelog WRITER on IN as version 2.1.0 into OUT and fails
# unless OUT is exactly EXPECTED, written by hand from IN.
cmake_minimum_required(VERSION 3.25)
file(REMOVE ${OUT})
execute_process(COMMAND ${CMAKE_COMMAND} -DIN=${IN} -DOUT=${OUT} -DPACKAGE=sagtools -DVERSION=2.1.0
            "-DMAINTAINER=A Packager <packager@example.org>" -P ${WRITER}
    RESULT_VARIABLE result OUTPUT_VARIABLE log ERROR_VARIABLE log)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the changelog writer failed:\n${log}")
endif()
file(READ ${OUT} written)
file(READ ${EXPECTED} expected)
if(NOT written STREQUAL expected)
    message(FATAL_ERROR "the changelog writer wrote:\n${written}\nexpected:\n${expected}")
endif()
