# 32-bit Arm with hardware floating point, Debian's armhf: Debian's cross compiler arm-linux-gnueabihf-g++, programs run under qemu-arm.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR armv7l)
set(SAG_TARGET_TRIPLE arm-linux-gnueabihf)
set(SAG_TARGET_QEMU qemu-arm)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
