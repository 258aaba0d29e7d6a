#!/usr/bin/env bash
# Builds flatsag and hangsag with Debian's cross compilers, side by side,
# and compares them, run under qemu-user, with the native programs on every
# argument list of LISTS (compare_runs.sh). Each ARCH is Debian's name for
# the architecture, which names its toolchain file in cmake/toolchains/, and
# comes with its compiler's target triple and its qemu-user program. Prints how many lists matched on each architecture,
# into WORK/summary.txt too, and fails on any difference.
#
#   check_cross_arch.sh SOURCE_DIR WORK LISTS FLATSAG HANGSAG GENERATOR ARCH:TRIPLE:QEMU...
set -uo pipefail
source_dir=$1 work=$2 lists=$3
native_flatsag=$4 native_hangsag=$5 generator=$6
shift 6
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"

# Configures, builds and compares one architecture: its verdict goes to
# WORK/ARCH/verdict, what differed to WORK/ARCH/differences.
check_arch() {
    local arch=$1 triple=$2 qemu=$3
    local dir=$work/$arch
    mkdir -p "$dir"
    if ! cmake -S "$source_dir" -B "$dir/build" -G "$generator" \
            --toolchain "$source_dir/cmake/toolchains/$arch.cmake" \
            -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >"$dir/build.log" 2>&1 ||
        ! cmake --build "$dir/build" --target flatsag hangsag >>"$dir/build.log" 2>&1; then
        echo "$arch: the build failed" >"$dir/verdict"
        tail -n 20 "$dir/build.log" >"$dir/differences"
        return
    fi
    if bash "$here/compare_runs.sh" --names native "$arch" "$lists" "$native_flatsag" "$native_hangsag" \
            "$dir/build/bin/flatsag" "$dir/build/bin/hangsag" "$qemu" -L "/usr/$triple" \
            >"$dir/differences"; then
        touch "$dir/passed"
    fi
    echo "$arch ($triple): $(tail -n 1 "$dir/differences") as natively" >"$dir/verdict"
}

# As many architectures side by side as the test has cores (SAG_TEST_CORES,
# which ctest gives it), each built with one job.
cores=${SAG_TEST_CORES:-$(nproc)}
export CMAKE_BUILD_PARALLEL_LEVEL=1
arches=()
running=0
for target in "$@"; do
    IFS=: read -r arch triple qemu <<<"$target"
    arches+=("$arch")
    if [ "$running" -ge "$cores" ]; then
        wait -n
        running=$((running - 1))
    fi
    check_arch "$arch" "$triple" "$qemu" &
    running=$((running + 1))
done
wait

status=0
: >"$work/summary.txt"
for arch in "${arches[@]}"; do
    tee -a "$work/summary.txt" <"$work/$arch/verdict"
    if [ ! -e "$work/$arch/passed" ]; then
        status=1
        head -n 40 "$work/$arch/differences"
    fi
done
exit "$status"
