# What the code needs of the toolchain, checked before anything is built, so
# that a toolchain that would build programs printing other numbers than on
# other machines is refused with a message instead.
include(CheckCXXCompilerFlag)
include(CheckCXXSourceCompiles)

# C++17 with the floating-point std::to_chars of GCC 11 and later, or of
# LLVM's libc++ 14 and later: the programs print every number through it.
check_cxx_source_compiles([=[
#include <charconv>
int main()
{
    char text[32];
    const std::to_chars_result r =
        std::to_chars(text, text + sizeof text, 1.5, std::chars_format::fixed, 2);
    return r.ec == std::errc() ? 0 : 1;
}
]=] SAG_HAVE_FLOATING_TO_CHARS)
if(NOT SAG_HAVE_FLOATING_TO_CHARS)
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} has no floating-point std::to_chars: "
                        "it needs GCC 11 or later with libstdc++, or clang with libc++ 14 or later")
endif()

# The same arguments must print the same bytes on every machine, so double
# arithmetic must round every operation to IEEE double (FLT_EVAL_METHOD 0).
# 32-bit x86 compilers use the x87 unit by default, whose registers keep 80
# bits: there SSE2 does the arithmetic instead. A target where no option
# makes it so is refused rather than built to print other numbers.
set(sag_plain_double [=[
#include <cfloat>
static_assert(FLT_EVAL_METHOD == 0, "excess precision");
int main() { return 0; }
]=])
check_cxx_source_compiles("${sag_plain_double}" SAG_PLAIN_DOUBLE)
if(NOT SAG_PLAIN_DOUBLE)
    set(CMAKE_REQUIRED_FLAGS "-msse2 -mfpmath=sse")
    check_cxx_source_compiles("${sag_plain_double}" SAG_PLAIN_DOUBLE_WITH_SSE2)
    unset(CMAKE_REQUIRED_FLAGS)
    if(NOT SAG_PLAIN_DOUBLE_WITH_SSE2)
        message(FATAL_ERROR "${CMAKE_CXX_COMPILER} evaluates double arithmetic with excess "
                            "precision (FLT_EVAL_METHOD is not 0) and no known option stops it: "
                            "the programs would print other numbers than on other machines")
    endif()
    message(STATUS "Double arithmetic through SSE2 (-msse2 -mfpmath=sse), not the x87 unit")
    add_compile_options(-msse2 -mfpmath=sse)
endif()

# The printed numbers must be the same on every machine: IEEE double in the
# order the code states, so no fused multiply-add and no fast-math.
add_compile_options(-ffp-contract=off)

# The warnings apply to the project's own targets, those defined in this
# source tree, and not to what it builds of others' (GoogleTest from its
# source, for another C++ library): once every folder is read, each target
# of the tree gets them.
function(sag_warn_own_targets folder)
    get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
        get_target_property(type ${target} TYPE)
        if(type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$")
            target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
        endif()
    endforeach()
    get_property(folders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
    foreach(subfolder IN LISTS folders)
        string(FIND "${subfolder}/" "${PROJECT_SOURCE_DIR}/" at)
        if(at EQUAL 0)
            sag_warn_own_targets(${subfolder})
        endif()
    endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL sag_warn_own_targets ${PROJECT_SOURCE_DIR})

# Two builds of one commit in two folders must give the same programs: where
# a build keeps debug information (RelWithDebInfo), it names the build
# folder, and so does the build ID that survives stripping. Name it ".".
check_cxx_compiler_flag(-ffile-prefix-map=${PROJECT_BINARY_DIR}=. SAG_CXX_FILE_PREFIX_MAP)
if(SAG_CXX_FILE_PREFIX_MAP)
    add_compile_options(-ffile-prefix-map=${PROJECT_BINARY_DIR}=.)
endif()
