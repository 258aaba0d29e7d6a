#!/usr/bin/env bash
# The mutation run over the JavaScript: Stryker (tests/js/stryker.config.mjs)
# mutates the page's modules (web/*.mjs) and the npm package's runner
# (node/), and runs the unit tests of tests/js/ on each mutant, JOBS test
# processes at a time at most, four unless it is given. Takes the build folder BUILD, into which the
# build installs the tests' happy-dom (BUILD/tests/js/node_modules) and the
# WebAssembly check builds the module the tests run
# (BUILD/tests/wasm/first/bin). Stryker, which no test needs, is a package
# folder of its own, bench/js_mutation/, which this script installs into
# BUILD/bench/js_mutation/ with npm ci, exactly as its package-lock.json
# pins it, as the build installs the tests' packages
# (tests/install_npm_packages.cmake): once, and again when the lock file
# changes.
# Prints, and writes into bench/README.md, the score of each file and of
# all, and how long the run took, with the mutants marked equivalent and
# why; Stryker's log and reports (mutation.html, mutation.json) are left in
# BUILD/bench/js_mutation/mutation/, and its copy of the tree in
# BUILD/bench/js_mutation/stryker-tmp/.
#
#   bash bench/js_mutation.sh BUILD [JOBS]
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
[ $# = 1 ] || { [ $# = 2 ] && [[ $2 =~ ^[1-9][0-9]*$ ]]; } ||
    { echo "usage: bash bench/js_mutation.sh BUILD [JOBS]" >&2; exit 2; }
jobs=${2:-4}
build=$(cd "$1" && pwd)
work=$build/bench/js_mutation
packages=$build/tests/js/node_modules
module=$build/tests/wasm/first/bin/sagtools.wasm
[ -f "$packages/happy-dom/package.json" ] || { echo "js_mutation.sh: happy-dom is not installed in $packages: build $1 first (cmake --build $1)" >&2; exit 1; }
[ -f "$module" ] || { echo "js_mutation.sh: $module is not built: run the WebAssembly check first (ctest --test-dir $1 -R webassembly_builds)" >&2; exit 1; }
npm=$(command -v npm) || { echo "js_mutation.sh: npm is not installed (npm), which installs Stryker" >&2; exit 1; }
npm_config_cache=$work/npm-cache cmake "-DNPM=$npm" "-DSOURCE=$source_dir/bench/js_mutation" "-DWORK=$work" \
    -DPACKAGE=@stryker-mutator/core -P "$source_dir/tests/install_npm_packages.cmake"
stryker=$work/node_modules/.bin/stryker
mkdir -p "$work/mutation"
log=$work/mutation/stryker.log

start=$(date +%s)
status=0
(
    cd "$source_dir"
    SAG_JS_WORK=$work SAG_JS_PACKAGES=$packages SAG_WASM=$module SAG_JS_MUTATION_JOBS=$jobs \
        "$stryker" run tests/js/stryker.config.mjs
) >"$log" 2>&1 || status=$?
seconds=$(($(date +%s) - start))
if [ "$status" != 0 ]; then
    tail -n 40 "$log" >&2
    echo "js_mutation.sh: Stryker failed with status $status; its log is $log" >&2
    exit 1
fi

# The figures, from Stryker's report: a mutant a test detected (killed, or
# timed out) counts for the score, one that survived or that no test
# reached against it; an ignored one is marked equivalent in the code, and
# one that broke the module's loading is no mutant of its behaviour.
report=$(node --input-type=module - "$work/mutation/mutation.json" "$seconds" <<'EOF'
import { readFileSync } from 'node:fs';
const [path, seconds] = process.argv.slice(2);
const { files } = JSON.parse(readFileSync(path, 'utf8'));
const count = (mutants, ...statuses) => mutants.filter((m) => statuses.includes(m.status)).length;
const rows = [];
const marked = [];
const total = { detected: 0, survived: 0, uncovered: 0, equivalent: 0, errors: 0 };
for (const name of Object.keys(files).sort()) {
    const { mutants } = files[name];
    const row = {
        detected: count(mutants, 'Killed', 'Timeout'),
        survived: count(mutants, 'Survived'),
        uncovered: count(mutants, 'NoCoverage'),
        equivalent: count(mutants, 'Ignored'),
        errors: count(mutants, 'RuntimeError', 'CompileError'),
    };
    Object.keys(total).forEach((key) => { total[key] += row[key]; });
    rows.push([name, row]);
    // One line for the mutants of one mark: its line, mutator and reason.
    const lines = new Map();
    for (const mutant of mutants.filter((m) => m.status === 'Ignored')) {
        const line = `\`${name}:${mutant.location.start.line}\`, ${mutant.mutatorName}: ${mutant.statusReason}`;
        lines.set(line, (lines.get(line) ?? 0) + 1);
    }
    lines.forEach((times, line) => marked.push(`- ${line}${times > 1 ? ` (${times} mutants)` : ''}`));
}
const score = ({ detected, survived, uncovered }) => {
    const valid = detected + survived + uncovered;
    return valid === 0 ? 'none' : `${(Math.floor(1000 * detected / valid) / 10).toFixed(1)} %`;
};
const line = (name, row) => `| ${name} | ${score(row)} | ${row.detected} | ${row.survived} | ${row.uncovered} | ${row.equivalent} | ${row.errors} |`;
const minutes = Math.floor(seconds / 60);
console.log([
    `The run took ${minutes} min ${seconds % 60} s. The score is the share of the mutants that a test detects (killed, or timed out), of those that are neither marked equivalent nor break the module's loading (errors):`,
    '',
    '| file | score | detected | survived | no test reaches | marked equivalent | errors |',
    '|---|---|---|---|---|---|---|',
    ...rows.map(([name, row]) => line(`\`${name}\``, row)),
    line('all', total),
    '',
    marked.length === 0 ? 'No mutant is marked equivalent.' : 'The mutants marked equivalent, and why:',
    ...(marked.length === 0 ? [] : ['', ...marked]),
].join('\n'));
EOF
)
printf '%s\n' "$report" | bash "$source_dir/bench/write_figures.sh" js_mutation js_mutation.sh "bash bench/js_mutation.sh $*"
