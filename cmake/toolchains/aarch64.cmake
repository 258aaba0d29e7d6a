# 64-bit Arm, Debian's arm64: Debian's cross compiler aarch64-linux-gnu-g++, programs run under qemu-aarch64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(SAG_TARGET_TRIPLE aarch64-linux-gnu)
set(SAG_TARGET_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
