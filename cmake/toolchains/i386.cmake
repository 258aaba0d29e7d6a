# 32-bit x86 (Debian's i386), built by Debian's cross compiler for
# the triple below and run under its qemu-user program. A row of the table
# of platforms: the file's name is Debian's name for the architecture, and
# the checks, CI and the measurements read the three lines below.
set(SAG_PLATFORM_DESCRIPTION "32-bit x86")
set(SAG_TARGET_TRIPLE i686-linux-gnu)
set(SAG_TARGET_QEMU qemu-i386)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
