#!/usr/bin/env bash
# What building and testing costs: the README's test command, cmake
# --workflow --preset test, run step by step from a fresh clone of the
# committed tree, once on every core this machine lets it use and once on
# two of them (taskset -c with the first two it may use); then the quick
# loop, ctest --preset quick, after a build with nothing to do. Prints each
# step's wall time, and the CPU time the processes it waited for took (the
# tests' own children included, but not a server they leave running, such
# as Wine's), and writes them into bench/README.md. Timings move with
# whatever else the machine is doing: the section says how busy it was.
#
#   bash bench/workflow_times.sh
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The first two cores this process may run on.
two=$(taskset -pc $$ | sed 's/.*: //' | tr ',' '\n' | sed 's/-/ /' |
    while read -r first last; do seq "$first" "${last:-$first}"; done | head -n 2 | paste -sd,)
[ "$(tr ',' '\n' <<<"$two" | wc -l)" = 2 ] || { echo "workflow_times.sh: fewer than two cores" >&2; exit 1; }

# "WALL s | CPU s" for COMMAND..., run in the clone, its output kept in
# the log.
timed() {
    /usr/bin/time -o "$work/times" -f '%e %U %S' "$@" >>"$log" 2>&1
    awk '{ printf "%.1f s | %.0f s", $1, $2 + $3 }' "$work/times"
}

# One fresh clone and the workflow's steps in it, on the cores of CORES
# (taskset's list, or "all"); prints a table row for each step.
declare -A row
measure() {
    local cores=$1 clone=$work/clone-$1 run=()
    [ "$cores" = all ] || run=(taskset -c "$cores")
    log=$work/log-$cores
    git clone --quiet "$source_dir" "$clone"
    cd "$clone"
    row[configure-$cores]=$(timed "${run[@]}" cmake --preset test)
    row[build-$cores]=$(timed "${run[@]}" cmake --build --preset test)
    row[test-$cores]=$(timed "${run[@]}" ctest --preset test)
    "${run[@]}" cmake --build --preset test >>"$log" 2>&1
    row[quick-$cores]=$(timed "${run[@]}" ctest --preset quick)
    grep -q '100% tests passed' "$log" || { tail -n 30 "$log" >&2; exit 1; }
    cd "$source_dir"
}
measure all
measure "$two"

total() {
    awk -F ' s [|] ' '{ wall += $1; cpu += $2 } END { printf "%.1f s | %.0f s", wall, cpu }' \
        <<<"$(printf '%s\n' "${row[configure-$1]}" "${row[build-$1]}" "${row[test-$1]}")"
}
printf '%s\n' \
    "Each step's wall time, and the CPU time of the processes it waited for:" "" \
    "| step | $(nproc) cores: wall | CPU | 2 cores: wall | CPU |" \
    "|---|---|---|---|---|" \
    "| \`cmake --preset test\` | ${row[configure-all]} | ${row[configure-$two]} |" \
    "| \`cmake --build --preset test\` | ${row[build-all]} | ${row[build-$two]} |" \
    "| \`ctest --preset test\` | ${row[test-all]} | ${row[test-$two]} |" \
    "| the workflow, \`cmake --workflow --preset test\` | $(total all) | $(total "$two") |" \
    "| \`ctest --preset quick\`, after a build | ${row[quick-all]} | ${row[quick-$two]} |" |
    bash "$source_dir/bench/write_figures.sh" workflow workflow_times.sh "bash bench/workflow_times.sh"
