# 64-bit POWER, little-endian, Debian's ppc64el: Debian's cross compiler powerpc64le-linux-gnu-g++, programs run under qemu-ppc64le.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ppc64le)
set(SAG_TARGET_TRIPLE powerpc64le-linux-gnu)
set(SAG_TARGET_QEMU qemu-ppc64le)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
