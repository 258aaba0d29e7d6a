#!/usr/bin/env bash
# The documents are as the docs target writes them: docs/write_docs.sh,
# run on SOURCE_DIR with the programs of BIN_DIR and the version VERSION
# into WORK, changes nothing. A difference is named by the document, the
# line and what the target would write there, and the failure gives the
# command that writes them all, as CONTRIBUTING.md states it in its block
# id=docs. So a change made in one place (an argument's meaning, the
# version, a toolchain, a printed format or output) without that command
# fails here.
#
# With --planted, it checks that it finds such changes planted in copies of
# the documents and what they are written from, in WORK, all in one tree:
# it must fail, naming each stale line of each document and the command.
#
#   check_docs_written.sh [--planted] SOURCE_DIR BIN_DIR VERSION WORK
# shellcheck disable=SC2016  # backquotes of Markdown in what is planted and expected
set -uo pipefail
planted=no
if [ "$1" = --planted ]; then
    planted=yes
    shift
fi
source_dir=$1 bin_dir=$2 version=$3 work=$4

# The command that writes the documents, from the guide.
command=$(awk -v id=docs -v language=sh -f "$source_dir/tests/doc_blocks.awk" "$source_dir/CONTRIBUTING.md" |
    sed -e ':a' -e 'N' -e '$!ba' -e 's/\n/; /g')
[ -n "$command" ] || { echo "FAILED: $source_dir/CONTRIBUTING.md has no shell block id=docs, the command that writes the documents"; exit 1; }
run_it="run the docs target, from the top of the tree: $command (CONTRIBUTING.md, the block id=docs)"

if [ "$planted" = yes ]; then
    rm -rf "$work"
    mkdir -p "$work"
    # What the documents are written from, and the documents, copied into
    # a tree of their own.
    inputs=(README.md CONTRIBUTING.md node/README.md packaging/README-windows.txt web/programs.mjs
        man/flatsag.1.in man/hangsag.1.in docs/arguments.txt docs/write_docs.sh tests/doc_blocks.awk)
    for toolchain in "$source_dir"/cmake/toolchains/*.cmake; do
        inputs+=("cmake/toolchains/$(basename "$toolchain")")
    done
    fresh_copy() {
        local input
        rm -rf "$work/tree"
        for input in "${inputs[@]}"; do
            mkdir -p "$(dirname "$work/tree/$input")"
            cp "$source_dir/$input" "$work/tree/$input"
        done
    }
    failures=0
    # The check, run once on a tree with every change planted: it must
    # fail, name each line a change left stale with what the target would
    # write there (or what the line holds, for a line changed by hand), and
    # give the command.
    expect() {
        if ! grep -qxF -- "$2" <<<"$lines"; then
            echo "FAILED: planted $1: the check did not say: $2"
            failures=$((failures + 1))
        else
            echo "planted $1: found"
        fi
    }
    fresh_copy
    # An argument's meaning in docs/arguments.txt; the version in project();
    # a platform's triple in its toolchain file; flatsag's format in the
    # README; and outputs, a usage text and the quick start's output by hand.
    sed -i 's/^hangsag\ttilt\tdegrees\ttilt of the array from straight down$/hangsag\ttilt\tdegrees\ttilt of the array from the vertical/' \
        "$work/tree/docs/arguments.txt"
    sed -i 's/^set(SAG_TARGET_TRIPLE i686-linux-gnu)$/set(SAG_TARGET_TRIPLE i586-linux-gnu)/' "$work/tree/cmake/toolchains/i386.cmake"
    sed -i -e 's/`printf("           %9.2f %9.2f %9.2f\\n", x, y, z)`/`printf("           %9.3f %9.3f %9.3f\\n", x, y, z)`/' \
        -e '/id=quick-start-output/ { n; s/^27$/ 28/ }' "$work/tree/README.md"
    sed -i 's/^  5 000.000 001.500 002.000 001.500 000.000$/  5 000.000 001.500 002.000 001.500 000.001/' "$work/tree/node/README.md"
    sed -i 's/^              \\-10.00      0.00     50.00$/              \\-10.01      0.00     50.00/' "$work/tree/man/flatsag.1.in"
    sed -i 's/^     hangsag nElem Z0 dr tilt bow$/     hangsag nElem Z0 dr bow tilt/' "$work/tree/packaging/README-windows.txt"
    report=$(bash "$0" "$work/tree" "$bin_dir" 99.1.0 "$work/check" 2>&1)
    status=$?
    [ "$status" -ne 0 ] || { echo "FAILED: the check passed a tree of stale documents"; failures=$((failures + 1)); }
    [[ $report == *"$command"* ]] || { echo "FAILED: the check did not give the command: $command"; failures=$((failures + 1)); }
    # Its lines, without their line numbers, which each must give.
    lines=$(sed -nE 's/^([^ :]+):[0-9]+: /\1: /p' <<<"$report")
    expect "an argument's meaning, in docs/arguments.txt" \
        'README.md: is written | `tilt` | degrees | tilt of the array from the vertical |'
    expect "an argument's meaning, in docs/arguments.txt" \
        'packaging/README-windows.txt: is written       tilt     degrees  tilt of the array from the vertical'
    expect "an argument's meaning, in docs/arguments.txt" \
        "web/programs.mjs: is written             { name: 'tilt', kind: 'real', unit: '°', meaning: 'tilt of the array from the vertical' },"
    expect "another version, in project()" 'node/README.md: is written npm install --global ./sagtools-99.1.0.tgz'
    expect "another version, in project()" 'CONTRIBUTING.md: is written bash bench/script_runs.sh build/default build/wasm/sagtools-99.1.0.tgz'
    expect "a platform's compiler, in its toolchain file" \
        'CONTRIBUTING.md: is written | `i386` | 32-bit x86 | `g++-i586-linux-gnu` | `qemu-i386` |'
    expect "flatsag's format, in the README" \
        'man/flatsag.1.in: is written printf("           %9.3f %9.3f %9.3f\en", x, y, z)'
    expect "an example's output, by hand" 'node/README.md: holds        5 000.000 001.500 002.000 001.500 000.001'
    expect "a man page's example's output, by hand" 'man/flatsag.1.in: holds                    \-10.01      0.00     50.00'
    expect "the quick start's output, by hand" 'README.md: holds       28'
    expect "the guide's usage text, by hand" 'packaging/README-windows.txt: holds           hangsag nElem Z0 dr bow tilt'
    if [ "$failures" -gt 0 ]; then
        echo "The check said:"
        printf '%s\n' "$report" | sed 's/^/    /'
    fi
    # A region whose marks are gone cannot be written: the check fails and
    # says which, and gives the command.
    fresh_copy
    sed -i '/^<!-- begin generated: arguments of hangsag (docs\/arguments.txt) -->$/d' "$work/tree/README.md"
    status=0
    report=$(bash "$0" "$work/tree" "$bin_dir" "$version" "$work/check" 2>&1) || status=$?
    if [ "$status" -eq 0 ] || [[ $report != *"README.md: the region \"<!-- begin generated: arguments of hangsag"* ]] ||
        [[ $report != *"$command"* ]]; then
        echo "FAILED: planted a region without its begin mark: the check said:"
        printf '%s\n' "$report" | sed 's/^/    /'
        failures=$((failures + 1))
    else
        echo "planted a region without its begin mark: found"
    fi
    [ "$failures" -eq 0 ]
    exit
fi

rm -rf "$work"
mkdir -p "$work"
if ! report=$(bash "$source_dir/docs/write_docs.sh" "$source_dir" "$bin_dir" "$version" "$work" 2>&1); then
    echo "FAILED: the documents cannot be written: $report"
    echo "Mend that, then $run_it"
    exit 1
fi
differences=0 documents=0
while IFS= read -r -d '' written; do
    doc=${written#"$work"/}
    documents=$((documents + 1))
    if ! cmp -s "$source_dir/$doc" "$written"; then
        differences=$((differences + 1))
        # Each line as the document has it, then as the target writes it.
        diff --old-line-format="$doc:%dn: holds      %L" --new-line-format="$doc:%dn: is written %L" \
            --unchanged-line-format="" "$source_dir/$doc" "$written" | head -n 60
    fi
done < <(find "$work" -type f -print0 | sort -z)
[ "$documents" -gt 0 ] || { echo "FAILED: docs/write_docs.sh wrote no document"; exit 1; }
if [ "$differences" -gt 0 ]; then
    echo "FAILED: $differences of $documents documents are not as the docs target writes them: $run_it"
    exit 1
fi
echo "$documents documents as the docs target writes them"
