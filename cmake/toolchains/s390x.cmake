# IBM Z, big-endian, Debian's s390x: Debian's cross compiler s390x-linux-gnu-g++, programs run under qemu-s390x.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(SAG_TARGET_TRIPLE s390x-linux-gnu)
set(SAG_TARGET_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
