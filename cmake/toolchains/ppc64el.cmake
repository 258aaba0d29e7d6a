# 64-bit POWER, little-endian (Debian's ppc64el), built by Debian's cross compiler for
# the triple below and run under its qemu-user program. A row of the table
# of platforms: the file's name is Debian's name for the architecture, and
# the checks, CI and the measurements read the three lines below.
set(SAG_PLATFORM_DESCRIPTION "64-bit POWER, little-endian")
set(SAG_TARGET_TRIPLE powerpc64le-linux-gnu)
set(SAG_TARGET_QEMU qemu-ppc64le)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
