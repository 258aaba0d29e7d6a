# shellcheck shell=bash
# What .ci/run decides by, apart from what it runs: how it reads the
# documents' blocks and their marks, whether every block is marked and has
# run, whether a folder is empty, and whether a run printed the lines a
# document shows. .ci/run sources this file; tests/check_ci_functions.sh
# runs each function on planted inputs, so that a slip in one is found
# without a run of CI.
#
# Every path is taken from the caller's folder; fail ends the shell it runs
# in, so a caller that must go on calls these in a subshell.

# The reader of the blocks' marks (tests/doc_blocks.awk says what each
# means), beside this folder.
ci_blocks=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/doc_blocks.awk

# The blocks that have run so far, as "DOC|ID": run_doc adds to it, and
# check_blocks ran reads it.
ran=()

fail() {
    echo "CI: $*" >&2
    exit 1
}

# The lines of the blocks of document $1 marked id=$2, of language $3 ("sh",
# "text") where given, or of any.
doc_block() {
    awk -v id="$2" -v language="${3:-}" -f "$ci_blocks" "$1"
}

# A line for each shell block of document $1: its line number, a tab, its
# marks.
block_marks() {
    awk -v list=1 -f "$ci_blocks" "$1"
}

# The value of mark $1 in the marks $2 ("root" for ci in "ci=root id=x").
mark() {
    local word words
    read -ra words <<<"$2"
    for word in "${words[@]}"; do
        if [ "${word%%=*}" = "$1" ]; then
            echo "${word#*=}"
            return
        fi
    done
}

# How CI is to run the shell blocks of document $1 marked id=$2: the ci
# marks they carry, a line each, once each.
block_ci() {
    local marks
    block_marks "$1" | while IFS=$'\t' read -r _ marks; do
        [ "$(mark id "$marks")" != "$2" ] || mark ci "$marks"
    done | sort -u
}

# With "marks", that every shell block of the documents $2... is marked as
# tests/doc_blocks.awk says; with "ran", that each has run (is in ran), or
# is marked as not run with the reason, which it prints.
check_blocks() {
    local mode=$1 doc line marks ci id
    shift
    for doc in "$@"; do
        while IFS=$'\t' read -r line marks; do
            ci=$(mark ci "$marks") id=$(mark id "$marks")
            case $ci in
            skip)
                [[ $marks == *'reason="'?*'"'* ]] ||
                    fail "$doc:$line: a block marked ci=skip gives no reason=\"...\""
                [ "$mode" = marks ] || echo "$doc:$line: not run: ${marks#*reason=}"
                ;;
            run | root | home | npm-prefix | test)
                [ -n "$id" ] || fail "$doc:$line: a block marked ci=$ci has no id= mark"
                if [ "$mode" = ran ] && ! printf '%s\n' "${ran[@]}" | grep -qxF "$doc|$id"; then
                    fail "$doc:$line: the block id=$id (ci=$ci) is not run by CI"
                fi
                ;;
            *)
                fail "$doc:$line: a shell block marked \"$marks\", without a ci= mark that tests/doc_blocks.awk names"
                ;;
            esac
        done < <(block_marks "$doc")
    done
}

# The first $1 lines of its input, then how many more there were. It reads
# all of its input, so that no writer before it in a pipeline dies of a
# closed pipe, which under pipefail would end the run without a word.
first_lines() {
    awk -v n="$1" 'NR <= n { print } END { if (NR > n) printf "... and %d more lines\n", NR - n }'
}

# A folder $1 that must be empty, or gone: a home or a prefix a block was
# given, or a stage an uninstall took away. Fails naming what is left, and
# $2, what left it.
expect_empty() {
    local left
    [ -e "$1" ] || return 0
    left=$(find "$1" -mindepth 1 | first_lines 10)
    [ -z "$left" ] || fail "$2 left in $1:"$'\n'"$left"
}

# The packages that the README $1 installs before its first block, the one
# marked id=quick-start, in its command "apt-get update && apt-get install
# PACKAGE...", comma-separated, as mmdebstrap's --include takes them.
prerequisites() {
    local command packages
    # shellcheck disable=SC2016
    command=$(awk '/^```sh .*id=quick-start( |$)/ { exit } { print }' "$1" | tr '\n' ' ' |
        grep -o '`apt-get update && apt-get install [^`]*`' | tr -d '`')
    [ -n "$command" ] || fail "$1: no apt-get install before the block id=quick-start"
    packages=${command#*apt-get install }
    echo "${packages// /,}"
}

# What the git work tree $1 holds, against its last commit: every file
# added, removed or changed, and the changes themselves, so that a file
# changed again shows too.
tree_state() {
    git -C "$1" status --porcelain=v1 --untracked-files=all
    git -C "$1" diff --binary HEAD | cksum
}

# Whether the file $2 holds the lines of the file $1, one after another,
# each as it stands.
shows_lines() {
    local i j shown printed
    mapfile -t shown <"$1"
    mapfile -t printed <"$2"
    [ "${#shown[@]}" -gt 0 ] || return 1
    for ((i = 0; i + ${#shown[@]} <= ${#printed[@]}; i++)); do
        for ((j = 0; j < ${#shown[@]}; j++)); do
            [ "${printed[i + j]}" = "${shown[j]}" ] || continue 2
        done
        return 0
    done
    return 1
}
