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
# Then, each in a tree of its own, a region without its begin mark, a guide
# without its block id=docs, a docs/write_docs.sh that writes no document,
# and one stale document alone: it must fail on each, saying so.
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
        man/flatsag.1.in man/hangsag.1.in docs/arguments.txt docs/write_docs.sh tests/doc_blocks.awk
        tests/element_limit.sh tests/argument_lists.txt)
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
        if ! grep -qE -- "$2" <<<"$lines"; then
            echo "FAILED: planted $1: the check said no line like: $2"
            failures=$((failures + 1))
        else
            echo "planted $1: found"
        fi
    }
    # Each change made to whatever the copies hold now, and marked
    # "planted": the last argument's meaning in docs/arguments.txt; the
    # version; the triple of the first Linux toolchain file; flatsag's
    # formats in the README; by hand, the first output line of an example
    # of the package's README and of flatsag(1), of the README's quick
    # start, and of the guide's usage text.
    fresh_copy
    awk 'NF && /^[a-z]+\t/ { last = NR } { line[NR] = $0 }
         END { for (i = 1; i <= NR; i++) print line[i] (i == last ? ", planted" : "") }' \
        "$source_dir/docs/arguments.txt" >"$work/tree/docs/arguments.txt"
    linux=$(grep -l '^set(SAG_TARGET_QEMU ' "$work"/tree/cmake/toolchains/*.cmake | head -n 1)
    sed -i 's/^set(SAG_TARGET_TRIPLE \(.*\))$/set(SAG_TARGET_TRIPLE \1-planted)/' "$linux"
    # The first line after the first line matching $1 of document $2 gets
    # " planted", or is "planted" where $3 says so.
    by_hand() {
        awk -v after="$1" -v whole="${3:-}" '
            !done && seen { $0 = whole ? "planted" : $0 " planted"; done = 1 }
            !seen && $0 ~ after { seen = 1 }
            { print }' "$work/tree/$2" >"$work/planted" && mv "$work/planted" "$work/tree/$2"
    }
    by_hand '^\$ (flatsag|hangsag) ' node/README.md
    by_hand '^\$ flatsag ' man/flatsag.1.in
    by_hand '^```text .*id=quick-start-output' README.md whole
    by_hand '> (flatsag|hangsag)\.exe$' packaging/README-windows.txt
    sed -i '/^<!-- output format of flatsag -->$/,/^$/s/`printf("/`printf("planted /g' "$work/tree/README.md"
    # The element limit as it was once, by hand, where the README spells
    # it, in prose and in the limit message.
    sed -i -E -e '0,/[0-9]+<!-- element limit -->/s//7<!-- element limit -->/' \
        -e '0,/ flatsag limited to [0-9]+ elements/s// flatsag limited to 7 elements/' "$work/tree/README.md"
    # And the runs at the limit and one above it, as they were then.
    awk '/^# begin generated: the element limit/ { inside = 1 } /^# end generated/ { inside = 0 }
         FNR == NR { if (inside && /^(flatsag|hangsag) / && (least == "" || $2 < least)) least = $2; next }
         inside && /^(flatsag|hangsag) / { $2 = $2 - least + 7 } { print }' \
        "$source_dir/tests/argument_lists.txt" "$source_dir/tests/argument_lists.txt" \
        >"$work/tree/tests/argument_lists.txt"
    report=$(bash "$0" "$work/tree" "$bin_dir" 99.1.0 "$work/check" 2>&1)
    status=$?
    [ "$status" -ne 0 ] || { echo "FAILED: the check passed a tree of stale documents"; failures=$((failures + 1)); }
    [[ $report == *"$command"* ]] || { echo "FAILED: the check did not give the command: $command"; failures=$((failures + 1)); }
    # Its lines, without their line numbers, which each must give.
    lines=$(sed -nE 's/^([^ :]+):[0-9]+: /\1: /p' <<<"$report")
    expect "an argument's meaning, in docs/arguments.txt" '^README\.md: is written \| `[^`]+` \| [^|]* \| .*, planted \|$'
    expect "an argument's meaning, in docs/arguments.txt" '^packaging/README-windows\.txt: is written .*planted$'
    expect "an argument's meaning, in docs/arguments.txt" "^web/programs\\.mjs: is written .*, planted' },\$"
    expect "another version, in project()" '^node/README\.md: is written .*sagtools-99\.1\.0'
    expect "another version, in project()" '^CONTRIBUTING\.md: is written .*sagtools-99\.1\.0'
    expect "another version, in project()" '^README\.md: is written .*sagtools-99\.1\.0'
    expect "a platform's compiler, in its toolchain file" '^CONTRIBUTING\.md: is written .*`g\+\+-[^`]*-planted`'
    expect "flatsag's format, in the README" '^man/flatsag\.1\.in: is written printf\("planted '
    expect "an example's output, by hand" '^node/README\.md: holds .* planted$'
    expect "a man page's example's output, by hand" '^man/flatsag\.1\.in: holds .* planted$'
    expect "the quick start's output, by hand" '^README\.md: holds +planted$'
    expect "the guide's usage text, by hand" '^packaging/README-windows\.txt: holds .* planted$'
    expect "the element limit, by hand" '^README\.md: holds .*[^0-9]7<!-- element limit -->'
    expect "the limit message, by hand" '^README\.md: holds .* flatsag limited to 7 elements'
    expect "the runs at the element limit, by hand" '^tests/argument_lists\.txt: holds +hangsag 8 '
    if [ "$failures" -gt 0 ]; then
        echo "The check said:"
        printf '%s\n' "$report" | sed 's/^/    /'
    fi
    # Trees with one thing wrong each, on a fresh copy: the check must fail,
    # saying what, and give the command wherever it has read it. A region
    # whose begin mark is gone cannot be written; without the guide's block
    # id=docs there is no command to give; a docs/write_docs.sh that writes
    # no document leaves nothing to compare; and one document stale, alone,
    # is as stale as many.
    for wrong in begin-mark docs-block write-docs one-document; do
        fresh_copy
        gives=yes
        case $wrong in
        begin-mark)
            name="a region without its begin mark" says='README.md: the region "<!-- begin generated: '
            sed -i '0,/^<!-- begin generated: /{/^<!-- begin generated: /d}' "$work/tree/README.md"
            ;;
        docs-block)
            name="a guide without its block id=docs" says="CONTRIBUTING.md has no shell block id=docs" gives=""
            sed -i 's/^\(```sh .*\) id=docs$/\1 id=docs-planted/' "$work/tree/CONTRIBUTING.md"
            ;;
        write-docs)
            name="a docs/write_docs.sh that writes no document" says="docs/write_docs.sh wrote no document" gives=""
            echo 'exit 0' >"$work/tree/docs/write_docs.sh"
            ;;
        one-document)
            name="one stale document alone" says="FAILED: 1 of "
            by_hand '^\$ hangsag ' man/hangsag.1.in
            ;;
        esac
        status=0
        report=$(bash "$0" "$work/tree" "$bin_dir" "$version" "$work/check" 2>&1) || status=$?
        if [ "$status" -eq 0 ] || [[ $report != *"$says"* ]] || { [ -n "$gives" ] && [[ $report != *"$command"* ]]; }; then
            echo "FAILED: planted $name: the check gave status $status and said:"
            printf '%s\n' "$report" | sed 's/^/    /'
            echo "  expected a failure saying: $says${gives:+, and the command}"
            failures=$((failures + 1))
        else
            echo "planted $name: found"
        fi
    done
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
