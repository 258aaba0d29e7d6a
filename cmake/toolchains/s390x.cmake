# IBM Z, big-endian (Debian's s390x), built by Debian's cross compiler for
# the triple below and run under its qemu-user program. A row of the table
# of platforms: the file's name is Debian's name for the architecture, and
# the checks, CI and the measurements read the three lines below.
set(SAG_PLATFORM_DESCRIPTION "IBM Z, big-endian")
set(SAG_TARGET_TRIPLE s390x-linux-gnu)
set(SAG_TARGET_QEMU qemu-s390x)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
