# Renders the man page PAGE as plain text into TEXT with GROFF: ASCII only,
# with no bold or underline drawn by backspacing over characters, so that any
# text editor shows it as it is.
#
#   cmake -DGROFF=... -DPAGE=... -DTEXT=... -P render_text.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${GROFF} -man -Tascii -P-cbou ${PAGE}
    OUTPUT_FILE ${TEXT} ERROR_VARIABLE errors RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT errors STREQUAL "")
    file(REMOVE ${TEXT})
    message(FATAL_ERROR "groff could not render ${PAGE}:\n${errors}")
endif()
