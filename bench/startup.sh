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
# Static or dynamic, as the build's flatsag was linked: each has its own
# section in bench/README.md.
kind=dynamic
needed=$(readelf -d "$build/bin/flatsag" 2>/dev/null) || true
[[ $needed == *NEEDED* ]] || kind=static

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

# Both programs lay out the most elements they take, the limit the built
# flatsag names.
# shellcheck source=tests/element_limit.sh
. "$(dirname "$0")/../tests/element_limit.sh"
max_elem=$(element_limit "$build/bin/flatsag") || fail "$build/bin/flatsag tells no element limit"
flatsag_args=("$max_elem" 0 213 7.89125 34.5 15)
hangsag_args=("$max_elem" 100 5.62475 5.0 10)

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

# The figures, measured in full before any is written into bench/README.md.
empty=$(instructions "$build/bin/empty")
empty_kib=$(peak_kib "$build/bin/empty")
report=$(
    echo "| build | program | instructions | against the printf floor | against an empty program | peak memory |"
    echo "|---|---|---|---|---|---|"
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
            awk -v build="$kind" -v b="$binary" -v ir="$ir" -v floor="$floor" -v empty="$empty" -v kib="$kib" 'BEGIN {
                name = b ~ /^floor_/ ? "printf floor" : "`" b "`"
                against = b ~ /^floor_/ ? "" : sprintf("%.2f×", ir / floor)
                printf "| %s | %s | %d | %s | %.1f× | %.1f MiB |\n", build, name, ir, against, ir / empty, kib / 1024
            }'
        done
    done
    awk -v build="$kind" -v ir="$empty" -v kib="$empty_kib" \
        'BEGIN { printf "| %s | empty program | %d | | | %.1f MiB |\n", build, ir, kib / 1024 }'
    # The model alone, where the build has its benchmark.
    if [ -x "$build/bin/shape_benchmark" ]; then
        per_call=$("$build/bin/shape_benchmark" --benchmark_format=csv 2>/dev/null |
            awk -F, '$1 ~ /ComputeBowShape/ && $5 == "ns" { printf "%.2f", $4 / 1000; exit }')
        if [ -n "$per_call" ]; then
            echo
            echo "\`computeBowShape\` at $max_elem elements: $per_call µs a call (\`shape_benchmark\`, CPU time)."
        fi
    fi
)
printf '%s\n' "$report" | bash "$(dirname "$0")/write_figures.sh" "startup_$kind" startup.sh "bash bench/startup.sh $build"
