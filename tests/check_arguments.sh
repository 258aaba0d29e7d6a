#!/usr/bin/env bash
# Each argument's name, unit and meaning is stated once, in
# docs/arguments.txt (ARGUMENTS). The docs target writes the README's
# tables, the Windows guide's lists and the page's fields from it (the test
# docs_are_as_the_docs_target_writes_them finds a stale one), and configure
# writes the man pages' lists. This checks what is not written from it, and
# fails naming the place and the argument:
#
# - the page's fields as the page has them, web/programs.mjs (PROGRAMS_MJS)
#   imported by NODE, so that fields that are not the ones written (its
#   unit "°" is degrees, and a count is a field of kind "count");
# - the order of the names in each program's usage text, which the built
#   program FLATSAG or HANGSAG prints;
# - and that each man page, MAN_DIR/PROGRAM.1.in, takes every argument of
#   its program from ARGUMENTS (@ARGUMENT_PROGRAM_NAME@), in order.
#
# With --planted WORK, it checks that it finds each stale place planted in
# copies of ARGUMENTS, the man pages and PROGRAMS_MJS in WORK, naming both
# sides of a difference, and that it fails given a FLATSAG that names no
# element limit.
#
#   check_arguments.sh [--planted WORK] ARGUMENTS MAN_DIR FLATSAG HANGSAG NODE PROGRAMS_MJS
set -uo pipefail
if [ "$1" = --planted ]; then
    work=$2
    shift 2
    rm -rf "$work"
    mkdir -p "$work/man"
    failures=0
    # plant NAME SAYS: the check on the planted copies must fail saying each
    # line of SAYS.
    plant() {
        local report status says unsaid=""
        report=$(bash "$0" "$work/arguments.txt" "$work/man" "$5" "$6" "$7" "$work/programs.mjs" 2>&1)
        status=$?
        while IFS= read -r says; do
            [[ $report == *"$says"* ]] || unsaid=$says
        done <<<"$2"
        if [ "$status" -eq 0 ] || [ -n "$unsaid" ]; then
            echo "FAILED: planted $1: the check gave status $status and said:"
            printf '%s\n' "$report" | sed 's/^/    /'
            echo "  expected a failure saying: $2"
            failures=$((failures + 1))
        else
            echo "planted $1: found"
        fi
        cp "$arguments" "$work/arguments.txt"
        cp "$man_dir/flatsag.1.in" "$man_dir/hangsag.1.in" "$work/man"
        cp "$programs_mjs" "$work/programs.mjs"
    }
    arguments=$1 man_dir=$2 programs_mjs=$6
    cp "$arguments" "$work/arguments.txt"
    cp "$man_dir/flatsag.1.in" "$man_dir/hangsag.1.in" "$work/man"
    cp "$programs_mjs" "$work/programs.mjs"
    # Each change made to whatever the copies hold now: the last field's
    # meaning, named as the table states it and as the page has it; the
    # first real read as a count, the second argument, the last one a man
    # page takes; and a flatsag that names no element limit, with which
    # the table cannot be read.
    last=$(grep -n "meaning: '" "$work/programs.mjs" | tail -n 1 | cut -d : -f 1)
    sed -i "${last}s/meaning: '\([^']*\)'/meaning: '\1, planted'/" "$work/programs.mjs"
    stated=$(grep -P '^[a-z]+\t' "$arguments" | tail -n 1 | tr '\t' ' ')
    plant "a field's stale meaning" "programs.mjs, ${stated%% *}: docs/arguments.txt states $stated
programs.mjs, ${stated%% *}: it states $stated, planted" "$@"
    sed -i "0,/kind: 'real'/s//kind: 'count'/" "$work/programs.mjs"
    first_real=$(awk -F '\t' '$1 == "flatsag" && NF == 4 && $3 != "-" { print $2; exit }' "$arguments")
    plant "a real read as a count" "programs.mjs, flatsag: it states flatsag $first_real count " "$@"
    awk -F '\t' 'NF == 4 && $1 == "flatsag" && ++n == 2 { next } { print }' "$arguments" >"$work/arguments.txt"
    plant "an argument missing from the table" "flatsag's usage text names the arguments" "$@"
    last=$(grep -n '^@ARGUMENT_hangsag_[A-Za-z0-9]*@$' "$work/man/hangsag.1.in" | tail -n 1 | cut -d : -f 1)
    sed -i "${last}d" "$work/man/hangsag.1.in"
    plant "a man page that leaves one out" "hangsag.1.in takes the arguments" "$@"
    sed -i '/^[a-z]*\t/d' "$work/arguments.txt"
    plant "a table with no argument" "states no argument" "$@"
    plant "a flatsag that names no element limit" "names no element limit" "$1" "$2" "$(command -v true)" "${@:4}"
    [ "$failures" -eq 0 ]
    exit
fi
arguments=$1 man_dir=$2
declare -A program=([flatsag]=$3 [hangsag]=$4)
node=$5 programs_mjs=$6
failures=0
fail() {
    echo "$*"
    failures=$((failures + 1))
}

# "PROGRAM<tab>NAME<tab>UNIT<tab>MEANING" lines, units as ARGUMENTS writes
# them, in the order of the command line, with the element limit, which
# ARGUMENTS calls @SAG_MAX_ELEM@, spelled out as the programs keep it.
# shellcheck source=tests/element_limit.sh
. "$(dirname "$0")/element_limit.sh"
limit=$(element_limit "${program[flatsag]}") || exit 1
want=$(mktemp) found=$(mktemp)
trap 'rm -f "$want" "$found"' EXIT
grep -P '^[a-z]+\t' "$arguments" | sed "s/@SAG_MAX_ELEM@/$limit/g" >"$want"
[ -s "$want" ] || { echo "$arguments states no argument"; exit 1; }

# Compares what PLACE states (in $found, in the same form) with ARGUMENTS.
compare() {
    local place=$1 prog=$2 line
    if ! diff <(grep -P "^$prog\t" "$want") <(grep -P "^$prog\t" "$found") >/dev/null; then
        while IFS= read -r line; do
            fail "$place, $prog: $line"
        done < <(diff <(grep -P "^$prog\t" "$want") <(grep -P "^$prog\t" "$found") |
            sed -n -e 's/^< /docs\/arguments.txt states /p' -e 's/^> /it states /p' | tr '\t' ' ')
    fi
}

for prog in flatsag hangsag; do
    # The usage text's first line names the arguments in their order.
    usage=$("${program[$prog]}" | head -n 1 | sed "s/^ $prog //")
    stated=$(grep -P "^$prog\t" "$want" | cut -f 2 | tr '\n' ' ')
    [ "$usage " = "$stated" ] ||
        fail "$prog's usage text names the arguments \"$usage\", docs/arguments.txt \"${stated% }\""
    taken=$(grep -o "^@ARGUMENT_${prog}_[A-Za-z0-9]*@$" "$man_dir/$prog.1.in" |
        sed "s/^@ARGUMENT_${prog}_\(.*\)@$/\1/" | tr '\n' ' ')
    [ "$taken" = "$stated" ] ||
        fail "$man_dir/$prog.1.in takes the arguments \"${taken% }\" from docs/arguments.txt, which states \"${stated% }\""
done

# The page's fields, with the unit "°" as degrees and a field without a unit
# only where it is the count.
"$node" --input-type=module -e "
    const { programs } = await import(process.argv[1]);
    for (const [prog, { fields }] of Object.entries(programs))
        for (const { name, kind, unit, meaning } of fields) {
            const stated = unit === '°' ? 'degrees' : unit || '-';
            console.log([prog, name, (kind === 'count') === (stated === '-') ? stated : kind, meaning].join('\t'));
        }
" "$(realpath "$programs_mjs")" >"$found" || fail "$programs_mjs could not be read"
for prog in flatsag hangsag; do
    compare "$programs_mjs" "$prog"
done
echo "$(wc -l <"$want") arguments, $failures lines that differ from docs/arguments.txt"
[ "$failures" -eq 0 ]
