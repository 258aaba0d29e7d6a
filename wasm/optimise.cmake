# Runs Binaryen's optimiser for size on MODULE and keeps what it writes only
# where that is smaller: clang's -Oz output is often as small as wasm-opt can
# make it, and wasm-opt's inlining can even grow it.
#
#   cmake -DWASM_OPT=... -DMODULE=... -P optimise.cmake
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${WASM_OPT} -Oz --strip-producers ${MODULE} -o ${MODULE}.opt
    COMMAND_ERROR_IS_FATAL ANY)
file(SIZE ${MODULE} before)
file(SIZE ${MODULE}.opt after)
if(after LESS before)
    file(RENAME ${MODULE}.opt ${MODULE})
    message(STATUS "wasm-opt: ${before} bytes to ${after}")
else()
    file(REMOVE ${MODULE}.opt)
    message(STATUS "wasm-opt: ${after} bytes, not smaller than ${before}: kept as it is")
endif()
