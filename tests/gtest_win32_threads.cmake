# Included at the end of project() in the Windows build of the reader's unit
# tests (check_windows.sh, through CMAKE_PROJECT_INCLUDE): every file of
# GoogleTest and of the tests includes gtest_win32_threads.h first, by its
# full path, which the compiler finds wherever it runs (a bare -include
# name is looked for in the compiler's working folder, which is the build
# folder under Ninja and a folder below it under Make). A directory's
# compile options, unlike CMAKE_CXX_FLAGS, are not given to CMake's own
# checks of the compiler, which have no GoogleTest to fix.
add_compile_definitions(GTEST_HAS_NOTIFICATION_=1)
add_compile_options(-include${CMAKE_CURRENT_LIST_DIR}/gtest_win32_threads.h)
# GoogleTest itself is built unoptimised, in half the time: what is tested is
# the reader, which is built as the programs are.
if(PROJECT_NAME STREQUAL "googletest-distribution")
    add_compile_options(-O0)
endif()
