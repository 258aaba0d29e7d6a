#!/usr/bin/env bash
# What .ci/run decides by (.ci/functions.sh), run on planted inputs in WORK:
# a folder empty, gone or not; marks read as whole words, the first where
# one is named twice; blocks found by their ids, an id never matching a
# longer one, and a text block never run as shell, however it is marked;
# how CI runs the blocks of an id, once each way; every shell block marked,
# and each run, in its own document, or skipped with a reason; the packages
# before the README's first block; a run's output holding the lines a
# document shows. Each case says what it expected and what it got.
#
#   check_ci_functions.sh FUNCTIONS WORK
# shellcheck disable=SC2016  # backquotes of Markdown in the planted documents
set -uo pipefail
functions=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
# shellcheck source=.ci/functions.sh
source "$functions"
failures=0 cases=0

# Runs a function in a subshell, since fail ends the shell it runs in:
# its status, and its output and errors in $work/out.
outcome() {
    ("$@") >"$work/out" 2>&1
    echo $?
}
# A case that must succeed and print $2 exactly ("" for nothing).
expect_output() {
    local name=$1 want=$2 status
    shift 2
    cases=$((cases + 1))
    status=$(outcome "$@")
    if [ "$status" -ne 0 ] || [ "$(cat "$work/out")" != "$want" ]; then
        echo "FAILED: $name: $* gave status $status and printed:"
        sed 's/^/    /' "$work/out"
        echo "  expected status 0 and:"
        printf '%s\n' "$want" | sed 's/^/    /'
        failures=$((failures + 1))
    fi
}
# A case that must fail, saying $2.
expect_failure() {
    local name=$1 want=$2 status
    shift 2
    cases=$((cases + 1))
    status=$(outcome "$@")
    if [ "$status" -eq 0 ] || ! grep -qF -- "$want" "$work/out"; then
        echo "FAILED: $name: $* gave status $status and printed:"
        sed 's/^/    /' "$work/out"
        echo "  expected a failure saying: $want"
        failures=$((failures + 1))
    fi
}

# expect_empty: a folder gone or empty passes; anything in it, a file or an
# empty folder, fails, named.
mkdir -p "$work/empty" "$work/with-file" "$work/with-folder/inner"
: >"$work/with-file/left behind"
expect_output "expect_empty, no folder" "" expect_empty "$work/gone" "a block"
expect_output "expect_empty, an empty folder" "" expect_empty "$work/empty" "a block"
expect_failure "expect_empty, a file" "a block left in $work/with-file:"$'\n'"$work/with-file/left behind" \
    expect_empty "$work/with-file" "a block"
expect_failure "expect_empty, an empty folder in it" "$work/with-folder/inner" \
    expect_empty "$work/with-folder" "a block"

# mark: a mark's value, by its whole name.
expect_output "mark ci" root mark ci "ci=root id=x"
expect_output "mark id" x mark id "ci=root id=x"
expect_output "mark id, longer" docs-x mark id "ci=run id=docs-x"
expect_output "mark absent" "" mark id "ci=run"
expect_output "mark, a longer name is another mark" "" mark id "ci=run xid=y"
expect_output "mark ci of a skip" skip mark ci 'ci=skip reason="no ship"'
expect_output "mark named twice, the first" run mark ci "ci=run id=x ci=skip"

# first_lines: the first lines, then how many more, and nothing more where
# there are no more.
expect_output "first_lines, more" $'1\n2\n3\n... and 2 more lines' bash -c "seq 5 | (source '$functions'; first_lines 3)"
expect_output "first_lines, as many" $'1\n2' bash -c "seq 2 | (source '$functions'; first_lines 2)"
expect_output "first_lines, fewer" $'1\n2' bash -c "seq 2 | (source '$functions'; first_lines 5)"

# A document of blocks whose ids are prefixes of each other, a text block
# marked like the shell block of its id, and an indented block (the reader
# itself, tests/doc_blocks.awk, has a test of its own: these are what CI
# asks of it).
doc=$work/planted.md
cat >"$doc" <<'EOF'
# A heading

```sh ci=run id=docs
echo docs
```

```sh ci=run id=docs-x
echo docs-x
```

```text ci=run id=docs
text that must never run
```

1. A list item:

   ```sh ci=home id=indented
   echo indented
   ```

```sh ci=skip reason="needs a ship"
echo skipped
```
EOF
expect_output "doc_block, shell, an id with a longer one beside it" "echo docs" doc_block "$doc" docs sh
expect_output "doc_block, any block of the id" $'echo docs\ntext that must never run' doc_block "$doc" docs
expect_output "doc_block, text only" "text that must never run" doc_block "$doc" docs text
expect_output "block_marks, shell blocks only" \
    $'3\tci=run id=docs\n7\tci=run id=docs-x\n17\tci=home id=indented\n21\tci=skip reason="needs a ship"' \
    block_marks "$doc"
expect_output "block_ci" run block_ci "$doc" docs
printf '%s\n' '```sh ci=home id=twice' 'echo one' '```' '' '```sh ci=home id=twice' 'echo two' '```' >"$work/twice.md"
expect_output "block_ci, two blocks of one id marked alike" home block_ci "$work/twice.md" twice
expect_output "check_blocks marks, all marked" "" check_blocks marks "$doc"
# Every block run but the one whose id is a prefix of another's.
ran_but_docs() {
    ran=("$doc|docs-x" "$doc|indented")
    check_blocks ran "$doc"
}
expect_failure "check_blocks ran, a block not run" "$doc:3: the block id=docs (ci=run) is not run by CI" ran_but_docs
# Run only in a document whose name differs at a dot, which is no pattern.
ran_elsewhere() {
    ran=("$doc|docs-x" "$doc|indented" "${doc%.md}xmd|docs")
    check_blocks ran "$doc"
}
expect_failure "check_blocks ran, a block run in another document" \
    "$doc:3: the block id=docs (ci=run) is not run by CI" ran_elsewhere
ran_all() {
    ran=("$doc|docs-x" "$doc|indented" "$doc|docs")
    check_blocks ran "$doc"
}
expect_output "check_blocks ran, all run" "$doc:21: not run: \"needs a ship\"" ran_all

# Blocks that are not marked as CI must know them.
plant() {
    printf '%s\n' "Text." "" "$1" "echo x" '```' >"$work/$2.md"
}
plant '```sh' unmarked
expect_failure "check_blocks, no ci mark" "$work/unmarked.md:3: a shell block marked \"\", without a ci= mark" \
    check_blocks marks "$work/unmarked.md"
plant '```sh ci=run' no-id
expect_failure "check_blocks, no id" "$work/no-id.md:3: a block marked ci=run has no id= mark" \
    check_blocks marks "$work/no-id.md"
plant '```sh ci=skip id=x' no-reason
expect_failure "check_blocks, a skip with no reason" "$work/no-reason.md:3: a block marked ci=skip gives no reason" \
    check_blocks marks "$work/no-reason.md"
plant '```sh ci=later id=x' unknown
expect_failure "check_blocks, an unknown ci" "$work/unknown.md:3: a shell block marked \"ci=later id=x\"" \
    check_blocks marks "$work/unknown.md"
expect_output "check_blocks, the good document after the others" "" check_blocks marks "$doc" "$doc"

# prerequisites: the packages of the command before the block id=quick-start,
# and only before it.
printf '%s\n' 'Install, as root:' '`apt-get update && apt-get install cmake' 'g++`. Then:' '' \
    '```sh ci=home id=quick-start' 'cmake --workflow --preset default' '```' >"$work/readme.md"
expect_output "prerequisites" "cmake,g++" prerequisites "$work/readme.md"
printf '%s\n' '```sh ci=home id=quick-start' 'cmake --workflow --preset default' '```' \
    '`apt-get update && apt-get install cmake`' >"$work/after.md"
expect_failure "prerequisites, only after the block" "no apt-get install before the block id=quick-start" \
    prerequisites "$work/after.md"

# shows_lines: the lines shown, one after another and each whole, anywhere
# in what was printed, the very start and end included. Each in a subshell,
# as outcome runs it, so that an error that ends the shell fails the case.
printf '%s\n' a b >"$work/shown"
printf '%s\n' a b y >"$work/at-start"
printf '%s\n' x a b y >"$work/between"
printf '%s\n' x a b >"$work/at-end"
printf '%s\n' a x b >"$work/apart"
printf '%s\n' "a b" >"$work/joined"
printf '%s\n' x a >"$work/cut-short"
: >"$work/nothing"
for case in at-start:0 between:0 at-end:0 apart:1 joined:1 cut-short:1; do
    cases=$((cases + 1))
    status=$(outcome shows_lines "$work/shown" "$work/${case%:*}")
    if [ "$status" -ne "${case#*:}" ]; then
        echo "FAILED: shows_lines, ${case%:*}: status $status, expected ${case#*:}"
        failures=$((failures + 1))
    fi
done
cases=$((cases + 1))
if shows_lines "$work/nothing" "$work/between"; then
    echo "FAILED: shows_lines: no lines shown are taken as found"
    failures=$((failures + 1))
fi

# tree_state: a work tree's state changes with a file changed, added or
# changed again, and comes back with the file.
if command -v git >/dev/null; then
    repository=$work/repository
    git init -q "$repository"
    echo one >"$repository/tracked"
    git -C "$repository" add tracked
    git -C "$repository" -c user.name=ci -c user.email=ci@sagtools.invalid commit -qm one
    states=()
    for change in "" "echo two >tracked" "echo three >tracked" "echo one >tracked" ": >untracked"; do
        (cd "$repository" && eval "$change")
        states+=("$(tree_state "$repository")")
    done
    for pair in "0 1 differ" "1 2 differ" "0 3 same" "3 4 differ"; do
        read -r a b want <<<"$pair"
        cases=$((cases + 1))
        got=differ
        [ "${states[a]}" != "${states[b]}" ] || got=same
        if [ "$got" != "$want" ]; then
            echo "FAILED: tree_state: states $a and $b $got, expected they $want"
            failures=$((failures + 1))
        fi
    done
fi

echo "$cases cases of .ci/functions.sh, $failures failed"
[ "$cases" -gt 0 ] && [ "$failures" -eq 0 ]
