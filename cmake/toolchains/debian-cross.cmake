# Shared by the toolchain files beside it: Debian's cross compiler for
# SAG_TARGET_TRIPLE, its libraries in /usr/SAG_TARGET_TRIPLE, and qemu-user
# (SAG_TARGET_QEMU) to run what it builds, so that CTest and the
# cross-architecture check can run the programs on this machine.
#
#   cmake -S . -B build/i686 --toolchain cmake/toolchains/i686.cmake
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
