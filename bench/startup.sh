#!/usr/bin/env bash
# Whole-process cost of flatsag against the C floor built beside it:
# callgrind instruction counts (deterministic for one binary, input and
# environment) and peak resident memory from /usr/bin/time.
#
#   bash bench/startup.sh [BUILD_DIR]     (default build/bench)
set -euo pipefail
build=${1:-build/bench}
args=(64 0 213 7.89125 34.5 15)
valgrind=$(command -v valgrind)

instructions() {
    # An empty environment, so that the count does not depend on the caller's.
    env -i "$valgrind" --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
        sed -n 's/.*Collected : //p'
}

floor=$(instructions "$build/bin/floor_flatsag" "${args[@]}")
for program in flatsag floor_flatsag; do
    ir=$(instructions "$build/bin/$program" "${args[@]}")
    kib=$(env -i /usr/bin/time -f %M "$build/bin/$program" "${args[@]}" 2>&1 >/dev/null)
    awk -v p="$program" -v ir="$ir" -v floor="$floor" -v kib="$kib" 'BEGIN {
        printf "%-14s %9d instructions  %+6.2f%% of the floor  %5d KiB peak\n", p, ir, 100 * (ir - floor) / floor, kib
    }'
done
