# Fails when PROGRAM needs libstdc++ or libgcc_s at run time.
find_program(READELF readelf REQUIRED)
execute_process(COMMAND ${READELF} -d ${PROGRAM}
    OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf -d ${PROGRAM} failed")
endif()
if(dynamic MATCHES "libstdc\\+\\+|libgcc_s")
    message(FATAL_ERROR "${PROGRAM} loads the C++ runtime:\n${dynamic}")
endif()
