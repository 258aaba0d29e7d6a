# 64-bit RISC-V, Debian's riscv64: Debian's cross compiler riscv64-linux-gnu-g++, programs run under qemu-riscv64.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(SAG_TARGET_TRIPLE riscv64-linux-gnu)
set(SAG_TARGET_QEMU qemu-riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
