#!/usr/bin/env bash
# Whole-process cost of flatsag and hangsag, each against the same job
# written in C with printf (its floor) and against a C program that does
# nothing (the bare process floor), all built beside them in BUILD_DIR:
# callgrind instruction counts, which are the same on every run of one
# binary with one input and environment, and peak resident memory from
# /usr/bin/time.
#
#   bash bench/startup.sh [BUILD_DIR]     (default build/bench)
set -euo pipefail
build=${1:-build/bench}
flatsag_args=(64 0 213 7.89125 34.5 15)
hangsag_args=(64 100 5.62475 5.0 10)

fail() {
    echo "startup.sh: $*" >&2
    exit 1
}
valgrind=$(command -v valgrind) || fail "valgrind is not installed (apt-get install valgrind)"
[ -x /usr/bin/time ] || fail "/usr/bin/time is not installed (apt-get install time)"
for binary in flatsag hangsag floor_flatsag floor_hangsag empty; do
    [ -x "$build/bin/$binary" ] ||
        fail "$build/bin/$binary not found: build it first, with cmake --workflow --preset bench"
done

instructions() {
    # An empty environment, so that the count does not depend on the caller's;
    # callgrind's report goes to the pipe, the program's output nowhere.
    # shellcheck disable=SC2069
    env -i "$valgrind" --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : //p'
}

peak_kib() {
    # time's report goes to the pipe, the program's output nowhere.
    # shellcheck disable=SC2069
    env -i /usr/bin/time -f %M "$@" 2>&1 >/dev/null
}

empty=$(instructions "$build/bin/empty")
printf '%-14s %12s %14s %16s %10s\n' program instructions "of the floor" "of empty main" "peak KiB"
for program in flatsag hangsag; do
    if [ "$program" = flatsag ]; then
        args=("${flatsag_args[@]}")
    else
        args=("${hangsag_args[@]}")
    fi
    floor=$(instructions "$build/bin/floor_$program" "${args[@]}")
    for binary in "$program" "floor_$program"; do
        ir=$(instructions "$build/bin/$binary" "${args[@]}")
        kib=$(peak_kib "$build/bin/$binary" "${args[@]}")
        awk -v b="$binary" -v ir="$ir" -v floor="$floor" -v empty="$empty" -v kib="$kib" 'BEGIN {
            printf "%-14s %12d %13.3fx %15.2fx %10d\n", b, ir, ir / floor, ir / empty, kib
        }'
    done
done
printf '%-14s %12d %14s %16s %10d\n' empty "$empty" "" "" "$(peak_kib "$build/bin/empty")"
