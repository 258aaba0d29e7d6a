# 64-bit Arm (Debian's arm64), built by Debian's cross compiler for
# the triple below and run under its qemu-user program. A row of the table
# of platforms: the file's name is Debian's name for the architecture, and
# the checks, CI and the measurements read the three lines below.
set(SAG_PLATFORM_DESCRIPTION "64-bit Arm")
set(SAG_TARGET_TRIPLE aarch64-linux-gnu)
set(SAG_TARGET_QEMU qemu-aarch64)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
