# 32-bit Arm, hardware floating point (Debian's armhf), built by Debian's cross compiler for
# the triple below and run under its qemu-user program. A row of the table
# of platforms: the file's name is Debian's name for the architecture, and
# the checks, CI and the measurements read the three lines below.
set(SAG_PLATFORM_DESCRIPTION "32-bit Arm, hardware floating point")
set(SAG_TARGET_TRIPLE arm-linux-gnueabihf)
set(SAG_TARGET_QEMU qemu-arm)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
