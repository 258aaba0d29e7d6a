#!/usr/bin/env bash
# Builds flatsag and hangsag with Debian's cross compilers, runs them under
# qemu-user on every argument list of LISTS, and compares their standard
# output, standard error and exit status byte for byte with the native
# programs. Each ARCH names a toolchain file in cmake/toolchains/ and comes
# with its compiler's target triple and its qemu-user program; the builds run
# side by side. Prints how many lists matched on each architecture, into
# WORK/summary.txt too, and fails on any difference.
#
#   check_cross_arch.sh SOURCE_DIR WORK LISTS FLATSAG HANGSAG GENERATOR ARCH:TRIPLE:QEMU...
set -uo pipefail
source_dir=$1 work=$2 lists=$3
native_flatsag=$4 native_hangsag=$5 generator=$6
shift 6

rm -rf "$work"
mkdir -p "$work/native"

# One list a line: the program, then its arguments, split on spaces.
mapfile -t runs < <(grep -E '^(flatsag|hangsag)( |$)' "$lists")

# Runs list number i of one build: its output, errors and status go to
# DIR/i.out, DIR/i.err and DIR/i.status.
run_list() {
    local dir=$1 i=$2 flatsag=$3 hangsag=$4
    shift 4
    local -a words
    read -r -a words <<<"${runs[i]}"
    local program=$flatsag
    [ "${words[0]}" = hangsag ] && program=$hangsag
    "$@" "$program" "${words[@]:1}" >"$dir/$i.out" 2>"$dir/$i.err" </dev/null
    echo $? >"$dir/$i.status"
}

for i in "${!runs[@]}"; do
    run_list "$work/native" "$i" "$native_flatsag" "$native_hangsag"
done

# Configures, builds and runs one architecture; its verdict goes to
# WORK/ARCH/verdict.
check_arch() {
    local arch=$1 triple=$2 qemu=$3
    local dir=$work/$arch
    mkdir -p "$dir/runs"
    if ! cmake -S "$source_dir" -B "$dir/build" -G "$generator" \
            --toolchain "$source_dir/cmake/toolchains/$arch.cmake" \
            -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >"$dir/build.log" 2>&1 ||
        ! cmake --build "$dir/build" --target flatsag hangsag >>"$dir/build.log" 2>&1; then
        echo "$arch: the build failed; see $dir/build.log" >"$dir/verdict"
        tail -n 20 "$dir/build.log" >"$dir/differences"
        return
    fi
    local matched=0 i
    : >"$dir/differences"
    for i in "${!runs[@]}"; do
        run_list "$dir/runs" "$i" "$dir/build/bin/flatsag" "$dir/build/bin/hangsag" \
            "$qemu" -L "/usr/$triple"
        if cmp -s "$dir/runs/$i.out" "$work/native/$i.out" &&
            cmp -s "$dir/runs/$i.status" "$work/native/$i.status" &&
            [ ! -s "$dir/runs/$i.err" ]; then
            matched=$((matched + 1))
        else
            {
                echo "--- ${runs[i]}"
                diff "$work/native/$i.out" "$dir/runs/$i.out" | head -n 6
                echo "status $(cat "$work/native/$i.status") natively, $(cat "$dir/runs/$i.status") on $arch"
                head -c 300 "$dir/runs/$i.err"
            } >>"$dir/differences"
        fi
    done
    echo "$arch ($triple): $matched of ${#runs[@]} argument lists print the native bytes" >"$dir/verdict"
    if [ "$matched" -eq "${#runs[@]}" ]; then
        touch "$dir/passed"
    fi
}

arches=()
for target in "$@"; do
    IFS=: read -r arch triple qemu <<<"$target"
    arches+=("$arch")
    check_arch "$arch" "$triple" "$qemu" &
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
