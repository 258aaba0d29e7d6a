# WebAssembly for WASI (wasm32-wasi), from Debian's own packages: clang and
# lld (14 in Debian 12), wasi-libc, and the wasm32 builds of libc++, libc++abi
# and compiler-rt (libc++-14-dev-wasm32, libc++abi-14-dev-wasm32,
# libclang-rt-14-dev-wasm32). Debian's clang finds wasi-libc's headers and
# libraries by the target alone. What it builds runs under Node
# (node/run.mjs), so CTest can run it here.
#
#   cmake -S . -B build/wasm --toolchain cmake/toolchains/wasm32-wasi.cmake
#
# A row of the table of platforms, as the Linux toolchain files beside it;
# the compiler and what runs its programs as the table names them, which a
# Linux file gives by its triple and its qemu-user program.
set(SAG_PLATFORM_DESCRIPTION "WebAssembly (WASI)")
set(SAG_PLATFORM_COMPILER "clang 14 with wasi-libc")
set(SAG_PLATFORM_RUNNER "Node, Chromium and Firefox")
set(CMAKE_SYSTEM_NAME WASI)
set(CMAKE_SYSTEM_PROCESSOR wasm32)
set(SAG_TARGET_TRIPLE wasm32-wasi)
# CMake 3.25 knows no WASI: Platform/WASI.cmake beside this file says what
# it is.
list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})

# The clang that matches Debian's wasm32 C++ library, where several are
# installed, and LLVM's archiver, whose archives carry the symbol index of
# WebAssembly objects that wasm-ld needs (GNU ar writes none).
find_program(SAG_WASM_CC NAMES clang-14 clang)
find_program(SAG_WASM_CXX NAMES clang++-14 clang++)
find_program(SAG_WASM_AR NAMES llvm-ar-14 llvm-ar)
find_program(SAG_WASM_RANLIB NAMES llvm-ranlib-14 llvm-ranlib)
set(CMAKE_C_COMPILER ${SAG_WASM_CC})
set(CMAKE_CXX_COMPILER ${SAG_WASM_CXX})
set(CMAKE_AR ${SAG_WASM_AR} CACHE FILEPATH "Archiver")
set(CMAKE_RANLIB ${SAG_WASM_RANLIB} CACHE FILEPATH "Archive indexer")
set(CMAKE_C_COMPILER_TARGET ${SAG_TARGET_TRIPLE})
set(CMAKE_CXX_COMPILER_TARGET ${SAG_TARGET_TRIPLE})
# A module travels with the page and the npm package: optimise for size.
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG" CACHE STRING "Flags of a Release build")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG" CACHE STRING "Flags of a Release build")

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

find_program(SAG_NODE node)
if(SAG_NODE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${SAG_NODE} ${CMAKE_CURRENT_LIST_DIR}/../../node/run.mjs)
endif()
