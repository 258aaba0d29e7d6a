#!/usr/bin/env bash
# No heading of a document is a key that CI or a test looks up: in copies of
# DOC... with every heading reworded, the marks find the same blocks
# (doc_blocks.awk, as .ci/run and the tests read them), and the platform
# check finds the same texts, as in the documents themselves.
#
#   check_headings_are_not_keys.sh SOURCE_DIR WORK DOC...
set -uo pipefail
source_dir=$1 work=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
blocks=$here/doc_blocks.awk
mkdir -p "$work"
failures=0 compared=0
fail() {
    echo "$*"
    failures=$((failures + 1))
}

# Every id a block of DOC carries, a line each.
ids() {
    grep -o '^ *```[a-z]* .*' "$1" | grep -o ' id=[^ ]*' | cut -c5- | sort -u
}

renamed=()
for doc in "$@"; do
    copy=$work/${doc//\//-}
    # Every heading reworded, so that none reads as it did.
    awk '/^#+ / { n++; sub(/ .*/, " Reworded heading " n) } { print }' \
        "$source_dir/$doc" >"$copy"
    if cmp -s "$source_dir/$doc" "$copy"; then
        fail "$doc: no heading to reword"
    fi
    while IFS= read -r id; do
        compared=$((compared + 1))
        if [ "$(awk -v id="$id" -f "$blocks" "$copy")" != "$(awk -v id="$id" -f "$blocks" "$source_dir/$doc")" ]; then
            fail "$doc: with its headings reworded, the blocks marked id=$id read otherwise"
        fi
    done < <(ids "$source_dir/$doc")
    if [ "$(awk -v list=1 -f "$blocks" "$copy")" != "$(awk -v list=1 -f "$blocks" "$source_dir/$doc")" ]; then
        fail "$doc: with its headings reworded, its shell blocks' marks read otherwise"
    fi
    renamed+=("$copy")
done

# The platform check passes on the copies as on the documents.
original=$(bash "$here/check_platform_tables.sh" "$source_dir" "$@" 2>&1)
reworded=$(bash "$here/check_platform_tables.sh" "$source_dir" "${renamed[@]}" 2>&1)
[ "${original##*), }" = "${reworded##*), }" ] ||
    fail "with the headings reworded, the platform check says \"$reworded\" where it says \"$original\""
[ "$compared" -gt 0 ] || fail "no block of the documents carries an id="
echo "$# documents with every heading reworded: $compared ids read the same blocks, $failures differences"
[ "$failures" -eq 0 ]
