# 32-bit x86, Debian's i386: Debian's cross compiler i686-linux-gnu-g++, programs run under qemu-i386.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
set(SAG_TARGET_TRIPLE i686-linux-gnu)
set(SAG_TARGET_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
