#!/usr/bin/env bash
# The measured figures live in bench/README.md (FIGURES), written by the
# scripts that measure them. A document that quotes one marks it, right
# after the number, with
#
#   about 50 ms<!-- figure script_runs node -->
#
# naming the section and the row: in section script_runs, "native" is the
# native programs' row, "node" Node's without NODE_EXTRA_CA_CERTS and
# "node-certs" Node's with it; the figure is the mean of the row's flatsag
# and hangsag. A quoted figure must be within a quarter of the measured one,
# as "about" promises. Fails naming the document, the line, the figure
# quoted and the figure measured.
#
#   check_readme_figures.sh FIGURES DOC...
#
# Each DOC must quote at least one figure. With --planted WORK, it checks
# that it finds a figure quoted far too small in a copy of DOC, in
# WORK, one of a row that FIGURES does not hold, and a document that quotes
# none; and, on a table of figures of its own in WORK, that it passes
# figures quoted rightly, up to a quarter off, and fails one beyond, the
# first of two on a line, a row of a section that holds none, a document
# that quotes none beside one that does, and no document.
#
#   check_readme_figures.sh --planted WORK FIGURES DOC
set -uo pipefail
if [ "$1" = --planted ]; then
    work=$2 figures=$3 doc=$4
    rm -rf "$work"
    mkdir -p "$work"
    failures=0
    # plant NAME SED SAYS: the check on the copy changed by SED must fail,
    # saying SAYS.
    plant() {
        local report status
        sed -E "$2" "$doc" >"$work/doc.md"
        report=$(bash "$0" "$figures" "$work/doc.md" 2>&1)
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
    # The first figure the document quotes, whichever it is now.
    plant "a figure far too small" 's/about [0-9.]+ ms<!-- figure /about 0.0001 ms<!-- figure /' \
        "says about 0.0001 ms for"
    plant "a row not measured" 's/<!-- figure ([a-z_]+) [a-z-]+ -->/<!-- figure \1 planted -->/' \
        "quotes the figure \"planted\" of section"
    plant "no figure quoted" 's/<!-- figure [a-z_]+ [a-z-]+ -->//g' \
        "$work/doc.md quotes no figure of $figures"
    # A table of figures of its own, with the sums worked out by hand:
    # native's mean is (1 + 3) / 2 = 2, Node's (40 + 60) / 2 = 50, and with
    # the certificates (90 + 110) / 2 = 100, whose row comes first. The
    # native rows before the section and after an empty section's end are
    # in no section.
    printf '%s\n' '| native | 500.00 | 500.00 |' '<!-- figures script_runs: planted -->' \
        '| run | flatsag | hangsag |' '|---|---|---|' '| Node 20, NODE_EXTRA_CA_CERTS=planted | 90.00 | 110.00 |' \
        '| native | 1.00 | 3.00 |' '| Node 20 | 40.00 | 60.00 |' '<!-- end figures script_runs -->' \
        '<!-- figures empty: planted -->' '<!-- end figures empty -->' '| native | 2.00 | 2.00 |' >"$work/figures.md"
    # figured DOC LINE...: the document DOC of $work, quoting the table.
    figured() {
        local doc=$work/$1
        shift
        printf '%s\n' "$@" >"$doc"
    }
    # Figures quoted rightly: one alone, and each row's at the quarter
    # below and above where it is one.
    figured one.md 'about 2 ms<!-- figure script_runs native -->'
    figured bounds.md 'about 1.5 ms<!-- figure script_runs native -->' 'about 2.5 ms<!-- figure script_runs native -->' \
        'about 50 ms<!-- figure script_runs node -->' 'about 100 ms<!-- figure script_runs node-certs -->'
    for right in one.md bounds.md; do
        if ! report=$(bash "$0" "$work/figures.md" "$work/$right" 2>&1); then
            echo "FAILED: the check failed $right, which quotes the planted table rightly:"
            printf '%s\n' "$report" | sed 's/^/    /'
            failures=$((failures + 1))
        fi
    done
    # Each wrong, beside the one right: a figure just beyond the quarter
    # above, the first of two on a line, a row of a section that holds
    # none, and no figure.
    figured too-large.md 'about 2.6 ms<!-- figure script_runs native -->'
    figured two-on-a-line.md \
        'about 9 ms<!-- figure script_runs native --> and about 50 ms<!-- figure script_runs node -->'
    figured section-lacks.md 'about 2 ms<!-- figure empty native -->'
    figured none.md 'No figure here.'
    for case in 'too-large.md|says about 2.6 ms for "native"' 'two-on-a-line.md|says about 9 ms for "native"' \
        'section-lacks.md|quotes the figure "native" of section empty' 'none.md|none.md quotes no figure'; do
        wrong=${case%%|*} says=${case#*|} status=0
        report=$(bash "$0" "$work/figures.md" "$work/one.md" "$work/$wrong" 2>&1) || status=$?
        if [ "$status" -eq 0 ] || [[ $report != *"$says"* ]]; then
            echo "FAILED: planted $wrong: the check gave status $status and said:"
            printf '%s\n' "$report" | sed 's/^/    /'
            echo "  expected a failure saying: $says"
            failures=$((failures + 1))
        else
            echo "planted $wrong: found"
        fi
    done
    # Given no document, it has checked nothing, and fails.
    if bash "$0" "$work/figures.md" >/dev/null 2>&1; then
        echo "FAILED: the check passed, given no document"
        failures=$((failures + 1))
    fi
    [ "$failures" -eq 0 ]
    exit
fi
figures=$1
shift
failures=0 checked=0

# The mean of the flatsag and hangsag columns of the row ROW of SECTION.
measured() {
    local section=$1 row=$2
    awk -v start="<!-- figures $section: " -v end="<!-- end figures $section -->" -v row="$row" '
        index($0, start) == 1 { inside = 1; next }
        $0 == end { inside = 0 }
        !inside || !/^\| / { next }
        {
            split($0, cell, / *\| */)
            name = cell[2]
            certs = index(name, "NODE_EXTRA_CA_CERTS") > 0
            if ((row == "native" && name == "native") ||
                (row == "node" && name ~ /^Node / && !certs) ||
                (row == "node-certs" && name ~ /^Node / && certs)) {
                printf "%.2f\n", (cell[3] + cell[4]) / 2
                exit
            }
        }' "$figures"
}

for doc in "$@"; do
    quotes=0
    while IFS= read -r found; do
        line=${found%%:*} text=${found#*:}
        quoted=$(sed -E 's/.*about ([0-9.]+) ms<!-- figure .*/\1/' <<<"$text")
        read -r section row < <(sed -E 's/.*<!-- figure ([a-z_]+) ([a-z-]+) -->.*/\1 \2/' <<<"$text")
        value=$(measured "$section" "$row")
        checked=$((checked + 1)) quotes=$((quotes + 1))
        if [ -z "$value" ]; then
            echo "$doc:$line: quotes the figure \"$row\" of section $section, which $figures does not hold:" \
                 "run the script that writes it"
            failures=$((failures + 1))
        elif ! awk -v q="$quoted" -v m="$value" 'BEGIN { exit !(q >= 0.75 * m && q <= 1.25 * m) }'; then
            echo "$doc:$line: says about $quoted ms for \"$row\", where $figures (section $section) measured $value ms"
            failures=$((failures + 1))
        fi
    done < <(grep -noE 'about [0-9.]+ ms<!-- figure [a-z_]+ [a-z-]+ -->' "$doc")
    if [ "$quotes" -eq 0 ]; then
        echo "$doc quotes no figure of $figures"
        failures=$((failures + 1))
    fi
done
echo "$checked quoted figures checked against $figures, $failures differ"
[ "$checked" -gt 0 ] && [ "$failures" -eq 0 ]
