# 64-bit RISC-V (Debian's riscv64), built by Debian's cross compiler for
# the triple below and run under its qemu-user program. A row of the table
# of platforms: the file's name is Debian's name for the architecture, and
# the checks, CI and the measurements read the three lines below.
set(SAG_PLATFORM_DESCRIPTION "64-bit RISC-V")
set(SAG_TARGET_TRIPLE riscv64-linux-gnu)
set(SAG_TARGET_QEMU qemu-riscv64)
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR riscv64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
