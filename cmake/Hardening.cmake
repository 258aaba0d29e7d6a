# Hardening, as Debian builds its packages: checked string and memory calls
# where optimising, a stack protector, format checks, position-independent
# executables, and relocations resolved at start and then made read-only.
# Each option only where the toolchain takes it.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)
include(CheckPIESupported)

add_compile_options(-Wformat -Werror=format-security
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE>
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)
check_cxx_compiler_flag(-fstack-protector-strong SAG_CXX_STACK_PROTECTOR)
if(SAG_CXX_STACK_PROTECTOR)
    add_compile_options(-fstack-protector-strong)
endif()
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
check_pie_supported(LANGUAGES CXX)

# Link options only some linkers take (GNU ld, gold, lld) are used only
# where the linker accepts them; elsewhere the programs build without them.
check_linker_flag(CXX LINKER:-z,relro SAG_LINKER_Z_RELRO)
check_linker_flag(CXX LINKER:-z,now SAG_LINKER_Z_NOW)
if(SAG_LINKER_Z_RELRO)
    add_link_options(LINKER:-z,relro)
endif()
if(SAG_LINKER_Z_NOW)
    add_link_options(LINKER:-z,now)
endif()
