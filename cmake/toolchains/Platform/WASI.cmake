# WASI, the WebAssembly system interface, for CMake versions that do not
# know it: no shared libraries, and programs are modules named NAME.wasm.
include(Platform/Generic)
set(WASI 1)
set(CMAKE_EXECUTABLE_SUFFIX .wasm)
set(CMAKE_STATIC_LIBRARY_PREFIX lib)
set(CMAKE_STATIC_LIBRARY_SUFFIX .a)
