#!/usr/bin/env bash
# No heading of a document is a key that CI or a test looks up: in copies of
# DOC... with every heading reworded, the marks find the same blocks
# (doc_blocks.awk, as .ci/run and the tests read them), and the platform
# check finds the same texts, as in the documents themselves.
#
#   check_headings_are_not_keys.sh [--reader AWK] SOURCE_DIR WORK DOC...
#                          (each DOC under SOURCE_DIR, or an absolute path)
#
# Each DOC must hold a heading to reword and a block with an id or a text
# marked to name every platform, and the reader and the platform check must
# run on each and its copy without failing. With --reader, the blocks are read by AWK
# instead of doc_blocks.awk. With --planted, it checks that it finds a
# reader that keys on headings (one that leads each line it reads with the
# heading above it, or only its list of the marks with it), a reader that
# cannot be run, a document naming the platforms in a heading, and a
# document with no heading, or with nothing marked.
#
#   check_headings_are_not_keys.sh --planted SOURCE_DIR WORK DOC
# shellcheck disable=SC2016  # backquotes of Markdown and awk's fields in what is planted
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
blocks=$here/doc_blocks.awk
if [ "$1" = --planted ]; then
    source_dir=$2 work=$3 doc=$4
    rm -rf "$work"
    mkdir -p "$work"
    failures=0
    # expect NAME SAYS ARGUMENT...: the check run with ARGUMENTS must fail,
    # saying SAYS.
    expect() {
        local name=$1 says=$2 report status
        shift 2
        report=$(bash "$0" "$@" 2>&1)
        status=$?
        if [ "$status" -eq 0 ] || [[ $report != *"$says"* ]]; then
            echo "FAILED: planted $name: the check gave status $status and said:"
            printf '%s\n' "$report" | sed 's/^/    /'
            echo "  expected a failure saying: $says"
            failures=$((failures + 1))
        else
            echo "planted $name: found"
        fi
    }
    # A reader of the blocks by their ids, as doc_blocks.awk, but which
    # leads each line with the heading above it.
    cat >"$work/heading-reader.awk" <<'EOF'
/^#+ / { heading = $0 }
!inside && /^ *```/ {
    inside = 1
    info = $0
    sub(/^ *```/, "", info)
    wanted = id != "" && index(" " info " ", " id=" id " ") > 0
    if (list && info ~ /^sh /) print FNR "\t" heading ": " substr(info, 4)
    next
}
inside && /^ *```$/ { inside = 0; next }
inside && wanted { print heading ": " $0 }
EOF
    expect "a reader keyed on headings" "$doc: with its headings reworded, the blocks marked id=" \
        --reader "$work/heading-reader.awk" "$source_dir" "$work/run" "$doc"
    # The same, but reading the blocks of an id as doc_blocks.awk does: only
    # its list of the shell blocks' marks leads each with the heading.
    sed 's/^inside && wanted { print heading ": " \$0 }$/inside \&\& wanted { print }/' \
        "$work/heading-reader.awk" >"$work/list-reader.awk"
    expect "a reader that lists the marks by headings" "$doc: with its headings reworded, its shell blocks' marks read otherwise" \
        --reader "$work/list-reader.awk" "$source_dir" "$work/run" "$doc"
    expect "a reader that cannot be run" "$doc: the reader $work/no-such-reader.awk fails on it" \
        --reader "$work/no-such-reader.awk" "$source_dir" "$work/run" "$doc"
    # A document whose text marked to name every platform is a heading:
    # reworded, it names none.
    platforms=(amd64)
    for toolchain in "$source_dir"/cmake/toolchains/*.cmake; do
        name=$(basename "$toolchain" .cmake)
        [ "$name" = debian-cross ] || platforms+=("$name")
    done
    printf '%s\n' "# A heading" "" "<!-- names every platform -->" "## $(printf '`%s` ' "${platforms[@]}")" \
        >"$work/platforms-in-a-heading.md"
    expect "a document naming the platforms in a heading" "with the headings reworded, the platform check says" \
        "$source_dir" "$work/run" "$work/platforms-in-a-heading.md"
    # A document with no heading, given by its name under the source folder
    # (here WORK), as the documents are.
    grep -v '^#' "$source_dir/$doc" >"$work/no-headings.md"
    expect "a document with no heading" "no-headings.md: no heading to reword" \
        "$work" "$work/run" no-headings.md
    # A document with no block and the mark only within a line, which marks
    # nothing.
    printf '%s\n' "# A heading" "" "Text, and no block; within a line, <!-- names every platform --> marks nothing." \
        >"$work/nothing-marked.md"
    expect "a document with nothing marked" "nothing-marked.md: no block carries an id=, and no text is marked" \
        "$source_dir" "$work/run" "$work/nothing-marked.md"
    [ "$failures" -eq 0 ]
    exit
fi
if [ "$1" = --reader ]; then
    blocks=$2
    shift 2
fi
source_dir=$1 work=$2
shift 2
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

# The reader must read the document ($path) and its copy ($copy) the same
# with the awk arguments given; WHAT says what it reads. It must read both
# without failing: two failures would read the same.
same_reading() {
    local what=$1 original reworded
    shift
    if ! original=$(awk "$@" -f "$blocks" "$path" 2>&1) || ! reworded=$(awk "$@" -f "$blocks" "$copy" 2>&1); then
        fail "$doc: the reader $blocks fails on it or on its copy: ${reworded:-$original}"
    elif [ "$original" != "$reworded" ]; then
        fail "$doc: with its headings reworded, $what read otherwise"
    fi
}

renamed=()
for doc in "$@"; do
    path=$doc
    [[ $doc == /* ]] || path=$source_dir/$doc
    copy=$work/${doc//\//-}
    # Every heading reworded, so that none reads as it did.
    awk '/^#+ / { n++; sub(/ .*/, " Reworded heading " n) } { print }' \
        "$path" >"$copy"
    if cmp -s "$path" "$copy"; then
        fail "$doc: no heading to reword"
    fi
    marked=$(grep -cxF '<!-- names every platform -->' "$path")
    while IFS= read -r id; do
        compared=$((compared + 1)) marked=$((marked + 1))
        same_reading "the blocks marked id=$id" -v id="$id"
    done < <(ids "$path")
    same_reading "its shell blocks' marks" -v list=1
    [ "$marked" -gt 0 ] || fail "$doc: no block carries an id=, and no text is marked <!-- names every platform -->"
    renamed+=("$copy")
done

# The platform check passes on the copies as on the documents. It must
# have run on both, saying how many platforms it knows: two failures to run
# would say the same.
original=$(bash "$here/check_platform_tables.sh" "$source_dir" "$@" 2>&1)
reworded=$(bash "$here/check_platform_tables.sh" "$source_dir" "${renamed[@]}" 2>&1)
if [[ $original != *" platforms ("* || $reworded != *" platforms ("* ]]; then
    fail "the platform check $here/check_platform_tables.sh did not run: $original"
elif [ "${original##*), }" != "${reworded##*), }" ]; then
    fail "with the headings reworded, the platform check says \"$reworded\" where it says \"$original\""
fi
echo "$# documents with every heading reworded: $compared ids read the same blocks, $failures differences"
[ "$failures" -eq 0 ]
