#!/usr/bin/env bash
# What a script pays for each run of the programs: flatsag's and hangsag's
# usage examples run RUNS times each in a shell loop, as a script runs them,
# with the native programs of BUILD_DIR and with the commands of the npm
# package PACKAGE (sagtools-VERSION.tgz) under Node, which it installs into
# a folder of its own first: without NODE_EXTRA_CA_CERTS, and with it
# naming Debian's bundle of certificates. Prints the wall time per run,
# which moves with whatever else the machine is doing; then the CPU time
# per run (user and system) of each command under Node against
# `node -e 0`'s, Node's own start, which moves less: under the Node on the
# PATH, and under the oldest Node the package says it runs on, from the npm
# registry's builds of Node, where that can be had. Writes them into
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
installed=$prefix/lib/node_modules/sagtools

# The oldest Node the package says it runs on, as CI gets it: the npm
# registry's build for this processor, unpacked into the work folder.
# Prints its path, or nothing where it cannot be had.
oldest_node() {
    local version arch
    version=$(sed -n 's/.*"node": ">=\([0-9.]*\)".*/\1/p' "$installed/package.json")
    case $(uname -m) in
        x86_64) arch=x64 ;;
        aarch64) arch=arm64 ;;
        *) return 0 ;;
    esac
    [ -n "$version" ] && [ "$version" != "$(node --version | sed 's/^v//')" ] || return 0
    mkdir -p "$work/oldest"
    if (cd "$work/oldest" && npm_config_cache=$work/cache npm_config_update_notifier=false \
            npm pack --silent "node-linux-$arch@$version" >/dev/null 2>&1 &&
            tar -xzf "node-linux-$arch-$version.tgz") &&
            [ "$("$work/oldest/package/bin/node" --version 2>/dev/null)" = "v$version" ]; then
        echo "$work/oldest/package/bin/node"
    fi
}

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

# The CPU time, user and system, that this shell's children have taken so
# far, in microseconds, into cpu: from the builtin times, which starts no
# process that would count itself.
children_cpu() {
    local lines spent minutes seconds
    times >"$work/times"
    mapfile -t lines <"$work/times"
    read -r -a lines <<<"${lines[1]}"
    cpu=0
    for spent in "${lines[@]}"; do
        minutes=${spent%%m*} seconds=${spent#*m}
        seconds=${seconds%s}
        cpu=$((cpu + minutes * 60000000 + ${seconds%.*} * 1000000 + 10#${seconds#*.} * 1000))
    done
}

# A row of CPU milliseconds a run under the Node NODE: of `node -e 0`, and
# of flatsag's and hangsag's usage examples, each run with NODE as
# `NODE FILE ARGUMENTS`, as `node -e 0` is, with the second two against the
# first. The three take turns, a tenth of RUNS at a time, so that what else
# the machine does weighs on them alike. Run in a subshell, whose children
# are these runs alone, without NODE_EXTRA_CA_CERTS.
turn=$((runs >= 10 ? runs / 10 : 1))
cpu_row() (
    node=$1
    unset NODE_EXTRA_CA_CERTS
    total=(0 0 0)
    for ((round = 0; round < 10; ++round)); do
        for command in 0 1 2; do
            children_cpu
            before=$cpu
            for ((i = 0; i < turn; ++i)); do
                case $command in
                    0) "$node" -e 0 ;;
                    1) "$node" "$installed/flatsag.cjs" 27 0. 213. 7.89125 34.5 15. ;;
                    2) "$node" "$installed/hangsag.cjs" 21 100. 5.62475 5.0 10. ;;
                esac >/dev/null
            done
            children_cpu
            total[command]=$((total[command] + cpu - before))
        done
    done
    awk -v version="$("$node" --version)" -v runs=$((turn * 10)) -v empty="${total[0]}" \
        -v flatsag="${total[1]}" -v hangsag="${total[2]}" 'BEGIN {
            printf "| %s | %.2f | %.2f (%.2f×) | %.2f (%.2f×) |\n", version, empty / runs / 1000,
                flatsag / runs / 1000, flatsag / empty, hangsag / runs / 1000, hangsag / empty
        }'
)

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
    echo
    echo "CPU milliseconds a run (user and system), the mean over $((turn * 10)) runs of each, taking turns," \
         "and against \`node -e 0\` under the same Node:"
    echo
    echo "| Node's version | \`node -e 0\` | flatsag | hangsag |"
    echo "|---|---|---|---|"
    cpu_row "$(command -v node)"
    oldest=$(oldest_node)
    if [ -n "$oldest" ]; then
        cpu_row "$oldest"
    else
        echo
        echo "The oldest Node the package runs on could not be had from the npm registry here."
    fi
)
printf '%s\n' "$report" | bash "$(dirname "$0")/write_figures.sh" script_runs script_runs.sh \
    "bash bench/script_runs.sh $build $package${3:+ $runs}"
