#!/usr/bin/env bash
# What a script pays for each run of the programs: flatsag's and hangsag's
# usage examples run RUNS times each in a shell loop, as a script runs them,
# with the native programs of BUILD_DIR and with the commands of the npm
# package PACKAGE (sagtools-VERSION.tgz) under Node, which it installs into
# a folder of its own first: without NODE_EXTRA_CA_CERTS, and with it
# naming Debian's bundle of certificates. Prints the wall time per run,
# which moves with whatever else the machine is doing, and writes it into
# bench/README.md.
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

# Measured in full before any figure is written into bench/README.md. The
# Node runs once as the environment has it, and once with
# NODE_EXTRA_CA_CERTS naming Debian's whole bundle of certificates, which
# Node reads at every start, where that bundle is installed.
bundle=/etc/ssl/certs/ca-certificates.crt
report=$(
    echo "Milliseconds a run, the mean over $runs runs of each usage example in a shell loop:"
    echo
    echo "| run | flatsag | hangsag |"
    echo "|---|---|---|"
    echo "| native | $(per_run "$build/bin/flatsag" 27 0. 213. 7.89125 34.5 15.) |" \
         "$(per_run "$build/bin/hangsag" 21 100. 5.62475 5.0 10.) |"
    node_version=$(node --version)
    echo "| Node $node_version | $(per_run env -u NODE_EXTRA_CA_CERTS "$prefix/bin/flatsag" 27 0. 213. 7.89125 34.5 15.) |" \
         "$(per_run env -u NODE_EXTRA_CA_CERTS "$prefix/bin/hangsag" 21 100. 5.62475 5.0 10.) |"
    if [ -e "$bundle" ]; then
        echo "| Node $node_version, \`NODE_EXTRA_CA_CERTS=$bundle\` |" \
             "$(NODE_EXTRA_CA_CERTS=$bundle per_run "$prefix/bin/flatsag" 27 0. 213. 7.89125 34.5 15.) |" \
             "$(NODE_EXTRA_CA_CERTS=$bundle per_run "$prefix/bin/hangsag" 21 100. 5.62475 5.0 10.) |"
    fi
)
printf '%s\n' "$report" | bash "$(dirname "$0")/write_figures.sh" script_runs script_runs.sh \
    "bash bench/script_runs.sh $build $package${3:+ $runs}"
