#!/usr/bin/env bash
# The reader of the documents' blocks, doc_blocks.awk, on a document planted
# in WORK to trip it: ids that are prefixes of each other (id=docs beside
# id=docs-x, and a mark whose name only ends in id), a text block marked
# like the shell block of its id, an indented block in a list, a fence
# of four backquotes' text inside prose, a text block showing a shell
# block's fence line, which opens no block, a block whose info is its id
# alone, and one of an empty id. Each case says what it expected and what
# it got.
#
#   check_doc_blocks.sh DOC_BLOCKS_AWK WORK
set -uo pipefail
blocks=$1 work=$2
rm -rf "$work"
mkdir -p "$work"
doc=$work/planted.md
cat >"$doc" <<'EOF'
# A heading

```sh ci=run id=docs
echo docs
```

```sh ci=run id=docs-x
echo docs-x
```

```sh ci=run xid=docs
echo not an id
```

```text ci=run id=docs
text that must never run
```

1. A list item:

   ```sh ci=home id=indented
   echo indented
     two more spaces
   ```

```
$ flatsag 3 5 50 10 0 2
```

```sh ci=skip reason="needs a ship"
echo skipped
```

```text id=showing
```sh ci=run id=shown
```

```id=bare
a block whose info is its id alone
```

```sh ci=run id=
echo an empty id
```
EOF
failures=0 cases=0
# case NAME WANT AWK_ARGUMENT...: the reader's output must be WANT.
case_of() {
    local name=$1 want=$2 got
    shift 2
    cases=$((cases + 1))
    got=$(awk "$@" -f "$blocks" "$doc" 2>&1)
    if [ "$got" != "$want" ]; then
        echo "FAILED: $name (awk $*): printed"
        printf '%s\n' "$got" | sed 's/^/    /'
        echo "  expected"
        printf '%s\n' "$want" | sed 's/^/    /'
        failures=$((failures + 1))
    fi
}
case_of "an id with a longer one beside it" $'echo docs\ntext that must never run' -v id=docs
case_of "the shell blocks of an id with a longer one beside it" "echo docs" -v id=docs -v language=sh
case_of "the longer id" "echo docs-x" -v id=docs-x -v language=sh
case_of "the text block of an id" "text that must never run" -v id=docs -v language=text
case_of "a prefix of an id finds nothing" "" -v id=doc
case_of "an indented block, its indentation taken off" $'echo indented\n  two more spaces' -v id=indented
case_of "a skipped block, by no id" "" -v id=skip
case_of "a fence shown in a text block, as its text" '```sh ci=run id=shown' -v id=showing
case_of "a fence shown in a text block, no block" "" -v id=shown
case_of "a block whose info is its id alone" "a block whose info is its id alone" -v id=bare
case_of "no id given, no block, not even one of an empty id" ""
case_of "the shell blocks' marks, and no other block's" \
    $'3\tci=run id=docs\n7\tci=run id=docs-x\n11\tci=run xid=docs\n21\tci=home id=indented\n30\tci=skip reason="needs a ship"\n42\tci=run id=' \
    -v list=1
echo "$cases cases of $(basename "$blocks"), $failures failed"
[ "$cases" -gt 0 ] && [ "$failures" -eq 0 ]
