#!/usr/bin/env bash
# The documents' promise of the same bytes on every platform holds up to a
# size of the printed values that bench/same_bytes.sh measures, and writes
# into bench/README.md as the mark
#     <!-- same_bytes below: K -->
# Each place of DOC... that states that size is the paragraph or list item
# just after a line
#     <!-- same bytes: the size bench/README.md measures -->
# and must say "10^K m", and no other power of ten in metres. Each DOC must
# hold at least one such place. Prints how many places agree; fails on any
# that does not, or on a DOC with none.
#
#   check_same_bytes_size.sh BENCH_README DOC...
#
# With --planted WORK, it checks that it finds a stale size planted in a
# copy of DOC, in WORK, a second size beside the right one, and a document
# that states the size nowhere.
#
#   check_same_bytes_size.sh --planted WORK BENCH_README DOC
set -uo pipefail
if [ "$1" = --planted ]; then
    work=$2 bench=$3 doc=$4
    rm -rf "$work"
    mkdir -p "$work"
    failures=0
    size=$(sed -n 's/^<!-- same_bytes below: \(-\{0,1\}[0-9]*\) -->$/\1/p' "$bench")
    # plant NAME SED SAYS: the check on the copy changed by SED must fail,
    # saying SAYS.
    plant() {
        local report status
        sed "$2" "$doc" >"$work/doc.md"
        report=$(bash "$0" "$bench" "$work/doc.md" 2>&1)
        status=$?
        if cmp -s "$doc" "$work/doc.md" || [ "$status" -eq 0 ] || [[ $report != *"$3"* ]]; then
            echo "FAILED: planted $1: the check gave status $status and said:"
            printf '%s\n' "$report" | sed 's/^/    /'
            echo "  expected a failure saying: $3"
            failures=$((failures + 1))
        else
            echo "planted $1: found"
        fi
    }
    plant "a size ten times smaller" "s/10^$size m/10^$((size - 1)) m/" \
        "$work/doc.md states 10^$((size - 1)) m where $bench measured 10^$size m"
    # The check names the sizes a place states in the order sort gives.
    both=$(printf '%s\n' "10^$size m" "10^$((size + 3)) m" | sort -u | tr '\n' ' ')
    plant "a second size" "s/10^$size m/10^$size m (or 10^$((size + 3)) m)/" \
        "$work/doc.md states ${both% } where"
    plant "no size stated" '/^<!-- same bytes: the size bench\/README.md measures -->$/d' \
        "$work/doc.md states nowhere the size of the same bytes"
    [ "$failures" -eq 0 ]
    exit
fi
bench=$1
shift
size=$(sed -n 's/^<!-- same_bytes below: \(-\{0,1\}[0-9]*\) -->$/\1/p' "$bench")
if [ -z "$size" ] || [ "$(printf '%s\n' "$size" | wc -l)" -ne 1 ]; then
    echo "FAILED: $bench holds no one mark of the size measured, <!-- same_bytes below: K -->"
    exit 1
fi
failures=0 places=0
for doc in "$@"; do
    found=0
    while IFS= read -r place; do
        found=$((found + 1))
        stated=$(grep -oE '10\^-?[0-9]+ m' <<<"$place" | sort -u | tr '\n' ' ')
        stated=${stated% }
        if [ "$stated" != "10^$size m" ]; then
            echo "FAILED: $doc states ${stated:-no size} where $bench measured 10^$size m:"
            echo "    $place"
            failures=$((failures + 1))
        fi
    done < <(awk '/^<!-- same bytes: the size bench\/README.md measures -->$/ { inside = 1; text = ""; next }
                  inside && /^[[:space:]]*$/ && text != "" { print text; inside = 0; next }
                  inside && text != "" && /^[-*] / { print text; inside = 0; next }
                  inside { sub(/^[[:space:]]+/, ""); text = text (text == "" ? "" : " ") $0 }
                  END { if (inside && text != "") print text }' "$doc")
    [ "$found" -gt 0 ] || { echo "FAILED: $doc states nowhere the size of the same bytes"; failures=$((failures + 1)); }
    places=$((places + found))
done
echo "$places places state the size of the same bytes, 10^$size m, as $bench measured"
[ "$failures" -eq 0 ]
