# shellcheck shell=bash
# Sourced by the platform checks: builds this tree for another platform
# twice, in WORK/first and WORK/second side by side, each with its log beside
# it, and fails, showing the end of the logs, if either build fails. Then
# same_bytes FILE... fails each FILE that is missing, or differs between
# WORK/first and WORK/second of the caller's work, through its fail.
#
#   build_twice WHAT SOURCE_DIR WORK GENERATOR TOOLCHAIN [CMAKE_ARGUMENT...] -- TARGET...

build_twice() {
    local what=$1 source=$2 work=$3 generator=$4 toolchain=$5 job
    shift 5
    local configure=() targets=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do
        configure+=("$1")
        shift
    done
    [ $# -eq 0 ] || shift
    targets=("$@")
    # The two builds share the test's cores (SAG_TEST_CORES, which ctest
    # gives it).
    local jobs=$(((${SAG_TEST_CORES:-$(nproc)} + 1) / 2))
    build_one() {
        local dir=$work/$1
        cmake -S "$source" -B "$dir" -G "$generator" --toolchain "$source/cmake/toolchains/$toolchain.cmake" \
            -DCMAKE_BUILD_TYPE=Release "${configure[@]}" >"$dir.log" 2>&1 &&
            CMAKE_BUILD_PARALLEL_LEVEL=$jobs cmake --build "$dir" --target "${targets[@]}" >>"$dir.log" 2>&1
    }
    build_one first &
    local first=$!
    build_one second &
    local second=$!
    for job in "$first" "$second"; do
        if ! wait "$job"; then
            echo "FAILED: the $what build failed"
            tail -n 30 "$work/first.log" "$work/second.log"
            exit 1
        fi
    done
}

same_bytes() {
    local file
    for file in "$@"; do
        if [ ! -e "$work/first/$file" ]; then
            fail "the build wrote no $file"
        elif ! cmp -s "$work/first/$file" "$work/second/$file"; then
            fail "$file differs between two builds of one commit"
        fi
    done
}
