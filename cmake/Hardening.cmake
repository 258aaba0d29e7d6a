# Hardening, as Debian builds its packages: checked string and memory calls
# where optimising, a stack protector, format checks, position-independent
# executables, and relocations resolved at start and then made read-only.
# Each option only where the toolchain takes it.
include(CMakeCheckCompilerFlagCommonPatterns)
include(CheckCXXSourceCompiles)
include(CheckLinkerFlag)
include(CheckPIESupported)

add_compile_options(-Wformat -Werror=format-security
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE>
    $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>)

# The stack protector guards functions with a local array, and such a
# function calls __stack_chk_fail, which the C library provides on Linux.
# Elsewhere (mingw-w64) it is in libssp, which the compiler links only when
# the option is given at link time too. So the check compiles and links a
# function with a local array, and the protector is kept only where that
# links, with the option on the link line only where it must be.
set(sag_protected_program [=[
#include <cstdio>
int main(int argc, char* argv[])
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s", argv[0]);
    return buffer[argc] == 0;
}
]=])
# A compiler that only warns of an option it does not know fails the check.
check_compiler_flag_common_patterns(sag_unknown_option_patterns)
# The option goes to the compile only (CMAKE_REQUIRED_FLAGS would reach the
# link too), then to both.
set(CMAKE_REQUIRED_DEFINITIONS -fstack-protector-strong)
check_cxx_source_compiles("${sag_protected_program}" SAG_CXX_STACK_PROTECTOR
    ${sag_unknown_option_patterns})
if(NOT SAG_CXX_STACK_PROTECTOR)
    set(CMAKE_REQUIRED_LINK_OPTIONS -fstack-protector-strong)
    check_cxx_source_compiles("${sag_protected_program}" SAG_CXX_STACK_PROTECTOR_LINKED
        ${sag_unknown_option_patterns})
    unset(CMAKE_REQUIRED_LINK_OPTIONS)
endif()
unset(CMAKE_REQUIRED_DEFINITIONS)
if(SAG_CXX_STACK_PROTECTOR OR SAG_CXX_STACK_PROTECTOR_LINKED)
    add_compile_options(-fstack-protector-strong)
endif()
if(SAG_CXX_STACK_PROTECTOR_LINKED)
    add_link_options(-fstack-protector-strong)
endif()
# A WebAssembly module has nothing to place at random: its code is not in
# its memory, and its memory holds nothing else. Position-independent
# WebAssembly is for modules linked at run time, and would import its
# memory's base.
if(NOT WASI)
    set(CMAKE_POSITION_INDEPENDENT_CODE ON)
    check_pie_supported(LANGUAGES CXX)
endif()

# Link options only some linkers take (GNU ld, gold, lld) are used only
# where the linker accepts them; elsewhere the programs build without them.
# A WebAssembly module has no relocations left to protect, and wasm-ld
# takes any -z option without a word, so there they are not even tried.
if(NOT WASI)
    check_linker_flag(CXX LINKER:-z,relro SAG_LINKER_Z_RELRO)
    check_linker_flag(CXX LINKER:-z,now SAG_LINKER_Z_NOW)
endif()
if(SAG_LINKER_Z_RELRO)
    add_link_options(LINKER:-z,relro)
endif()
if(SAG_LINKER_Z_NOW)
    add_link_options(LINKER:-z,now)
endif()
