# Fails when PROGRAM needs a C++ runtime library (GNU's or LLVM's C++
# library, its support library, or an unwinder) at run time.
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${READELF} -d ${PROGRAM}
    OUTPUT_VARIABLE dynamic RESULT_VARIABLE result)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "readelf -d ${PROGRAM} failed")
endif()
if(dynamic MATCHES "libstdc\\+\\+|libc\\+\\+|libgcc_s|libunwind")
    message(FATAL_ERROR "${PROGRAM} loads the C++ runtime:\n${dynamic}")
endif()
