# Fails when groff warns about PAGE or cannot format it, for a terminal or
# as the plain ASCII text that the Windows zip carries, or, where MANDOC is
# given, when mandoc's lint finds anything in it.
cmake_minimum_required(VERSION 3.25)
foreach(device utf8 ascii)
    execute_process(COMMAND ${GROFF} -man -T${device} -ww -z ${PAGE}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT result EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
        message(FATAL_ERROR "groff -man -T${device} -ww -z ${PAGE} (status ${result}):\n${out}${err}")
    endif()
endforeach()
if(MANDOC)
    execute_process(COMMAND ${MANDOC} -Tlint ${PAGE}
        RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(NOT result EQUAL 0 OR NOT out STREQUAL "" OR NOT err STREQUAL "")
        message(FATAL_ERROR "mandoc -Tlint ${PAGE} (status ${result}):\n${out}${err}")
    endif()
endif()
