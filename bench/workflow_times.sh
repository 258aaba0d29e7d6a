#!/usr/bin/env bash
# What building and testing costs: the README's test command, cmake
# --workflow --preset test, run step by step from a fresh clone of the
# committed tree, once on every core this machine lets it use and once on
# two of them (taskset -c with the first two it may use); then the quick
# loop, ctest --preset quick, after a build with nothing to do. Prints each
# step's wall time, and how long the cores it ran on were busy meanwhile
# (the browsers and Wine's server, which run detached, included), and
# writes them into bench/README.md. Both move with whatever else the
# machine is doing, and so the busy time counts it too: measure on an idle
# machine; the section says how busy it was.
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

# The time the cores of the list CORES (taskset's form, as 0,1 or 0-14)
# have been busy, in hundredths of a second: all of it, whoever ran, as
# the browsers and Wine's server run detached from the step.
busy() {
    local cpus
    cpus=$(tr ',' '\n' <<<"$1" | sed 's/-/ /' | while read -r first last; do seq "$first" "${last:-$first}"; done |
        sed 's/^/cpu/' | paste -sd' ')
    awk -v cpus=" $cpus " 'index(cpus, " " $1 " ") { busy += $2 + $3 + $4 + $7 + $8 } END { print busy }' /proc/stat
}

# "WALL s | CPU s" for COMMAND..., run in the clone on the cores of
# $cores, its output kept in the log: CPU is how long those cores were
# busy meanwhile, with anything else the machine ran on them.
timed() {
    local before after start end
    before=$(busy "$cores") start=$(date +%s%N)
    "$@" >>"$log" 2>&1
    after=$(busy "$cores") end=$(date +%s%N)
    awk -v ns=$((end - start)) -v ticks=$((after - before)) 'BEGIN { printf "%.1f s | %.0f s", ns / 1e9, ticks / 100 }'
}

# One fresh clone and the workflow's steps in it, on the cores of CORES
# (taskset's list, or "all"); prints a table row for each step.
declare -A row
everyone=$(taskset -pc $$ | sed 's/.*: //')
measure() {
    local clone=$work/clone-$1 run=()
    cores=$1
    [ "$cores" = all ] && cores=$everyone || run=(taskset -c "$cores")
    log=$work/log-$1
    git clone --quiet "$source_dir" "$clone"
    cd "$clone"
    row[configure-$1]=$(timed "${run[@]}" cmake --preset test)
    row[build-$1]=$(timed "${run[@]}" cmake --build --preset test)
    row[test-$1]=$(timed "${run[@]}" ctest --preset test)
    "${run[@]}" cmake --build --preset test >>"$log" 2>&1
    row[quick-$1]=$(timed "${run[@]}" ctest --preset quick)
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
    "Each step's wall time, and how long the cores it ran on were busy meanwhile:" "" \
    "| step | $(nproc) cores: wall | CPU | 2 cores: wall | CPU |" \
    "|---|---|---|---|---|" \
    "| \`cmake --preset test\` | ${row[configure-all]} | ${row[configure-$two]} |" \
    "| \`cmake --build --preset test\` | ${row[build-all]} | ${row[build-$two]} |" \
    "| \`ctest --preset test\` | ${row[test-all]} | ${row[test-$two]} |" \
    "| the workflow, \`cmake --workflow --preset test\` | $(total all) | $(total "$two") |" \
    "| \`ctest --preset quick\`, after a build | ${row[quick-all]} | ${row[quick-$two]} |" |
    bash "$source_dir/bench/write_figures.sh" workflow workflow_times.sh "bash bench/workflow_times.sh"
