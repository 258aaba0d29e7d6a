#!/usr/bin/env bash
# The WebAssembly check, in two steps.
#
# check_wasm.sh build: builds flatsag and hangsag for WebAssembly
# (cmake/toolchains/wasm32-wasi.cmake) twice, in two folders side by side,
# with the npm package and the web page, and checks:
#
# - the two builds give the same bytes: the module, the npm package and the
#   page;
# - the module imports only WASI functions (wasi_snapshot_preview1), which
#   it lists into WORK/imports.txt, and its memory (env.memory): the page's
#   own WASI must give exactly these functions, as the browser tests check;
# - the module carries no zeros of its uninitialised data: it is at most
#   256 KiB, where those zeros alone are 258 KiB;
# - the npm package installs with the command of node/README.md, run in the
#   build folder with a prefix of its own, WORK/prefix, giving the commands
#   flatsag and hangsag and their man pages.
#
# check_wasm.sh run, after it:
#
# - the installed commands, run by Node, print the native programs' bytes
#   and exit status on every argument list of LISTS (compare_runs.sh), and
#   run every example of the documents DOC... as shown (run_doc_examples.sh;
#   a README's examples with its blocks marked id=ID);
# - bench/same_bytes.sh's runner of the module runs them as the commands do;
# - what differs under Node by nature: a pipe whose reader has gone, or a
#   full disk, gives exit status 1, with nothing on standard error;
# - output discarded to /dev/null, in every way scripts discard it, or
#   closed (which Node turns into /dev/null), gives the program's exit
#   status, with nothing on standard error;
# - a warning of Node's is printed on standard error as Node prints it,
#   and the run is as ever;
# - and npm uninstall removes the package again.
#
# Each prints a summary, into WORK/STEP.txt too, and fails on any
# difference. npm keeps its cache in WORK.
#
#   check_wasm.sh build|run SOURCE_DIR WORK LISTS FLATSAG HANGSAG GENERATOR NPM OBJDUMP VERSION
#                 SECTION [DOC...]
set -uo pipefail
step=$1 source_dir=$2 work=$3 lists=$4 native_flatsag=$5 native_hangsag=$6 generator=$7
npm=$8 objdump=$9 version=${10} id=${11}
shift 11
here=$(cd "$(dirname "$0")" && pwd)
export npm_config_cache=$work/npm-cache npm_config_update_notifier=false npm_config_fund=false \
    npm_config_audit=false
prefix=$work/prefix
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

if [ "$step" = build ]; then
    rm -rf "$work"
    mkdir -p "$work"
    # The two builds, side by side.
    # shellcheck source=tests/build_twice.sh
    . "$here/build_twice.sh"
    build_twice WebAssembly "$source_dir" "$work" "$generator" wasm32-wasi -- all package
    package=sagtools-$version.tgz
    same_bytes bin/sagtools.wasm "$package" "sagtools-$version.html"
    size=$(wc -c <"$work/first/bin/sagtools.wasm")

    # Imports: WASI's functions and the module's memory, env.memory, and
    # nothing else.
    "$objdump" -x -j Import "$work/first/bin/sagtools.wasm" | sed -n 's/^ - //p' >"$work/import_lines.txt"
    sed -n 's/^func\[[0-9]*\] sig=[0-9]* <\([^>]*\)>.*/\1/p' "$work/import_lines.txt" >"$work/imports.txt"
    others=$(grep -v '^func\[' "$work/import_lines.txt" | sed 's/.* <- //' | tr '\n' ' ')
    if [ ! -s "$work/imports.txt" ] || grep -v '^wasi_snapshot_preview1\.' "$work/imports.txt" ||
            [ "$others" != 'env.memory ' ]; then
        fail "sagtools.wasm imports other than WASI's functions and env.memory: $(tr '\n' ' ' <"$work/import_lines.txt")"
    fi
    imports=$(sed 's/^wasi_snapshot_preview1\.//' "$work/imports.txt" | tr '\n' ' ')

    # The linker writes the 263,713 zero bytes of the module's uninitialised
    # data into it, since the memory it imports might not be zeros; the
    # build drops them (wasm/drop_zeros.mjs), and the module, 147,050 bytes
    # without them, is well below this bound, which they would pass alone.
    if [ "$size" -gt 262144 ]; then
        fail "sagtools.wasm is $size bytes, over 256 KiB: does it carry the zeros of its uninitialised data?"
    fi

    # The package, installed as its README says (its block marked
    # id=npm-install), from the folder that holds it, into a prefix of its own.
    install=$(awk -v id=npm-install -f "$here/doc_blocks.awk" "$source_dir/node/README.md")
    if [ -z "$install" ]; then
        fail "node/README.md has no block marked id=npm-install"
    elif ! (cd "$work/first" && PATH=$(dirname "$npm"):$PATH npm_config_prefix=$prefix \
            bash -euo pipefail -c "$install") >"$work/install.log" 2>&1; then
        fail "node/README.md's $install failed:"$'\n'"$(tail -n 20 "$work/install.log")"
    fi
    for file in bin/flatsag bin/hangsag share/man/man1/flatsag.1 share/man/man1/hangsag.1; do
        [ -e "$prefix/$file" ] || fail "npm install --global $package gave no $file"
    done
    # The README the man pages point to, where they say it is.
    cmp -s "$prefix/lib/node_modules/sagtools/doc/README.md" "$source_dir/README.md" ||
        fail "npm install --global $package gave no doc/README.md that is the source tree's README.md"
    for page in flatsag hangsag; do
        grep -qF "doc/README.md of the npm package" "$prefix/share/man/man1/$page.1" ||
            fail "the package's $page(1) does not say that its README is the package's doc/README.md"
    done
    {
        echo "WebAssembly: sagtools.wasm, $size bytes, imports $imports and its memory"
        [ "$failures" -eq 0 ] && echo "WebAssembly: the same module, npm package and page from two builds;" \
            "the package installs"
    } | tee "$work/build.txt"
    [ "$failures" -eq 0 ]
    exit
fi

# The element limit, from the native flatsag: the runs below go up to it.
# shellcheck source=tests/element_limit.sh
. "$here/element_limit.sh"
max_elem=$(element_limit "$native_flatsag") || { echo "FAILED: the native flatsag tells no element limit"; exit 1; }

if ! bash "$here/compare_runs.sh" --names native WebAssembly --jobs 4 "$lists" "$native_flatsag" "$native_hangsag" \
        "$prefix/bin/flatsag" "$prefix/bin/hangsag" >"$work/differences"; then
    fail "the programs under Node print otherwise:"
    head -n 40 "$work/differences"
fi
compared=$(tail -n 1 "$work/differences")

# The runner through which bench/same_bytes.sh measures the module runs the
# argument lists as the package's commands do: each run's output, then a
# record separator, its status and a line feed.
grep -E '^(flatsag|hangsag)( |$)' "$lists" >"$work/bench-lists.txt"
while read -r -a words; do
    if [ "${words[0]}" = flatsag ]; then
        "$native_flatsag" "${words[@]:1}"
    else
        "$native_hangsag" "${words[@]:1}"
    fi
    printf '\x1e%d\n' "$?"
done <"$work/bench-lists.txt" >"$work/bench-expected.txt"
if ! node "$source_dir/bench/same_bytes.mjs" run "$work/first/bin/sagtools.wasm" "$work/bench-lists.txt" \
        "$work/bench-out.txt" 2>"$work/bench-err.txt" || ! cmp -s "$work/bench-expected.txt" "$work/bench-out.txt"; then
    fail "bench/same_bytes.mjs runs the argument lists otherwise than the native programs: $(head -c 300 "$work/bench-err.txt")"
fi

examples=""
for doc in "$@"; do
    report=$(bash "$here/run_doc_examples.sh" "$doc" "$prefix/bin" "$work/examples" "$id" 2>&1)
    status=$?
    examples+="$(basename "$doc") ${report##*: }; "
    [ "$status" -eq 0 ] || fail "the examples of $doc under Node:"$'\n'"$report"
done

# No SIGPIPE under Node: a pipe whose reader has gone fails the write, and so
# does a full disk; the program exits 1, with nothing on standard error. The
# reader, true, is gone long before Node has started the program, which
# writes the most it can, the list of as many elements as it lays out.
"$prefix/bin/flatsag" "$max_elem" 0 213 7.89125 34.5 15 2>"$work/err" </dev/null | true
status=${PIPESTATUS[0]}
if [ "$status" -ne 1 ] || [ -s "$work/err" ]; then
    fail "flatsag to a pipe whose reader has gone: exit status $status, expected 1: $(head -c 300 "$work/err")"
fi
if [ -w /dev/full ]; then
    "$prefix/bin/hangsag" 5 10 2 0 0 >/dev/full 2>"$work/err" </dev/null
    status=$?
    if [ "$status" -ne 1 ] || [ -s "$work/err" ]; then
        fail "hangsag to a full disk: exit status $status, expected 1: $(head -c 300 "$work/err")"
    fi
fi

# Output discarded, in each way scripts discard it, gives the program's own
# exit status, with nothing on standard error. Each way leaves /dev/null on
# standard output: a shell's > opens it for writing only; its 1<>, Node's
# stdio 'ignore', and Python's subprocess.DEVNULL and daemon(3) open it for
# reading and writing, the last two by dup2 onto the descriptor, as the perl
# line does. A closed standard output (>&-) is one more: Node opens
# /dev/null, for reading and writing, in its place before the runner
# starts, and nothing tells that from the others, so it exits 0 where the
# native program exits 1. Each way runs two lists that succeed (exit status
# 0) and one that is refused, one element more than the limit (exit status
# 1, from the README's table): the status comes from the program, not from
# the runner.
discard() {
    local way=$1
    shift
    case $way in
        'closed (>&-)') "$@" >&- ;;
        '>/dev/null') "$@" >/dev/null ;;
        '1<>/dev/null') "$@" 1<>/dev/null ;;
        "Node's stdio 'ignore'")
            node -e 'const run = require("node:child_process").spawnSync(process.argv[1], process.argv.slice(2),
                         { stdio: ["ignore", "ignore", "inherit"] });
                     if (run.error) throw run.error;
                     process.exitCode = run.status ?? 128;' "$@" ;;
        '/dev/null opened O_RDWR, dup2 onto 1')
            perl -MPOSIX -e 'my $null = POSIX::open("/dev/null", O_RDWR) // die "/dev/null: $!\n";
                             defined POSIX::dup2($null, 1) or die "dup2: $!\n";
                             POSIX::close($null);
                             exec { $ARGV[0] } @ARGV or die "$ARGV[0]: $!\n";' "$@" ;;
        *) echo "no way of discarding named $way" >&2; return 2 ;;
    esac
}
for way in 'closed (>&-)' '>/dev/null' '1<>/dev/null' "Node's stdio 'ignore'" '/dev/null opened O_RDWR, dup2 onto 1'; do
    for run in '0 flatsag 3 0 0 1 0 0' '0 hangsag 5 10 2 0 0' "1 flatsag $((max_elem + 1)) 0 0 1 0 0"; do
        read -r -a words <<<"$run"
        discard "$way" "$prefix/bin/${words[1]}" "${words[@]:2}" 2>"$work/err" </dev/null
        status=$?
        if [ "$status" -ne "${words[0]}" ] || [ -s "$work/err" ]; then
            fail "${words[*]:1}, output discarded by $way: exit status $status, expected ${words[0]}: $(head -c 300 "$work/err")"
        fi
    done
done

# The runner says nothing on standard error, but Node's own warnings pass:
# one given by a file that NODE_OPTIONS makes Node load first, once the
# runner has run, through whatever it left in place, is printed as Node
# prints it, and the output and the exit status are as ever. NODE_OPTIONS
# names the file from the folder it is in, as Node reads NODE_OPTIONS as
# words.
printf '%s\n' "setImmediate(() => process.emitWarning('a warning given after the program ran', 'TestWarning'));" \
    >"$work/warn.cjs"
expected=$("$native_flatsag" 3 0 0 1 0 0)
output=$(cd "$work" && NODE_OPTIONS=--require=./warn.cjs "$prefix/bin/flatsag" 3 0 0 1 0 0 2>"$work/err" </dev/null)
status=$?
if [ "$status" -ne 0 ] || [ "$output" != "$expected" ] ||
        ! grep -q '^(node:[0-9]*) TestWarning: a warning given after the program ran$' "$work/err"; then
    fail "flatsag 3 0 0 1 0 0 with a warning of Node's given as it runs: exit status $status, expected 0;" \
        "output:"$'\n'"$output"$'\n'"standard error, expected to hold the warning:"$'\n'"$(head -c 300 "$work/err")"
fi

# And npm takes it away again, as the README says.
npm_config_prefix=$prefix "$npm" uninstall --global sagtools >"$work/uninstall.log" 2>&1 ||
    fail "npm uninstall --global sagtools failed: $(tail -n 5 "$work/uninstall.log")"
for file in bin/flatsag bin/hangsag share/man/man1/flatsag.1 lib/node_modules/sagtools; do
    [ ! -e "$prefix/$file" ] || fail "npm uninstall --global sagtools left $file"
done

{
    echo "WebAssembly (wasm32-wasi) under Node $(node --version): $compared as natively"
    echo "WebAssembly: the documents' examples: ${examples%; }"
} | tee "$work/run.txt"
[ "$failures" -eq 0 ]
