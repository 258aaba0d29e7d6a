# Shared by the Linux toolchain files beside it: Debian's cross compiler for
# SAG_TARGET_TRIPLE and its libraries in /usr/SAG_TARGET_TRIPLE. qemu-user
# (SAG_TARGET_QEMU) is the emulator through which CMake and CTest run what
# a cross build builds, so that a cross build's own tests run on this
# machine; the cross-architecture check starts qemu itself.
#
#   cmake -S . -B build/i386 --toolchain cmake/toolchains/i386.cmake
set(CMAKE_C_COMPILER ${SAG_TARGET_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${SAG_TARGET_TRIPLE}-g++)
set(CMAKE_FIND_ROOT_PATH /usr/${SAG_TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
find_program(SAG_TARGET_QEMU_PATH ${SAG_TARGET_QEMU})
if(SAG_TARGET_QEMU_PATH)
    set(CMAKE_CROSSCOMPILING_EMULATOR ${SAG_TARGET_QEMU_PATH} -L /usr/${SAG_TARGET_TRIPLE})
endif()
