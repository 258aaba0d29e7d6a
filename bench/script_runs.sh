#!/usr/bin/env bash
# What a script pays for each run of the programs: flatsag's and hangsag's
# usage examples run RUNS times each in a shell loop, as a script runs them,
# with the native programs of BUILD_DIR and with the commands of the npm
# package PACKAGE (sagtools-VERSION.tgz) under Node, which it installs into
# a folder of its own first. Prints the wall time per run, which moves with
# whatever else the machine is doing.
#
#   bash bench/script_runs.sh BUILD_DIR PACKAGE [RUNS]     (default 200 runs)
set -euo pipefail
build=$1 package=$2 runs=${3:-200}
[ -x "$build/bin/flatsag" ] || { echo "script_runs.sh: no $build/bin/flatsag" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
npm_config_cache=$work/cache npm_config_prefix=$work/prefix npm_config_update_notifier=false \
    npm install --global --no-fund --no-audit --silent "$package"
prefix=$work/prefix

# Milliseconds per run of COMMAND... over RUNS runs.
per_run() {
    local start end i
    start=$(date +%s%N)
    for ((i = 0; i < runs; ++i)); do
        "$@" >/dev/null
    done
    end=$(date +%s%N)
    awk -v ns=$((end - start)) -v runs="$runs" 'BEGIN { printf "%.2f", ns / runs / 1e6 }'
}

echo "milliseconds per run, over $runs runs, on $(nproc) cores:"
for dir in "$build/bin" "$prefix/bin"; do
    kind=native
    [ "$dir" = "$build/bin" ] || kind="Node $(node --version)"
    echo "$kind: flatsag $(per_run "$dir/flatsag" 27 0. 213. 7.89125 34.5 15.)," \
         "hangsag $(per_run "$dir/hangsag" 21 100. 5.62475 5.0 10.)"
done
