# 64-bit Windows: Debian's mingw-w64 cross compiler x86_64-w64-mingw32-g++ in
# its win32 thread flavour (g++-mingw-w64-x86-64-win32), programs run under
# Wine (wine64), whose loader Debian ships as /usr/lib/wine/wine64.
#
# The win32 flavour, not the posix one: the programs start no threads, and the
# posix flavour's C++ library needs libwinpthread-1.dll, one more DLL that a
# field computer does not have.
#
#   cmake -S . -B build/windows --toolchain cmake/toolchains/win64.cmake
#
# A row of the table of platforms, as the Linux toolchain files beside it;
# the compiler and what runs its programs as the table names them, which a
# Linux file gives by its triple and its qemu-user program.
set(SAG_PLATFORM_DESCRIPTION "64-bit Windows")
set(SAG_PLATFORM_COMPILER "`g++-mingw-w64-x86-64-win32`")
set(SAG_PLATFORM_RUNNER "Wine")
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(SAG_TARGET_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${SAG_TARGET_TRIPLE}-gcc-win32)
set(CMAKE_CXX_COMPILER ${SAG_TARGET_TRIPLE}-g++-win32)
set(CMAKE_RC_COMPILER ${SAG_TARGET_TRIPLE}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${SAG_TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
find_program(SAG_WINE NAMES wine64 wine PATHS /usr/lib/wine)
if(SAG_WINE)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${SAG_WINE})
endif()
