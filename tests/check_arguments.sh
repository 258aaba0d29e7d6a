#!/usr/bin/env bash
# Each argument's name, unit and meaning is stated once, in
# docs/arguments.txt (ARGUMENTS); the man pages are written from it. This
# checks the other places word for word against it, and fails naming the
# place and the argument:
#
# - the README's tables, each under the line
#   "<!-- arguments of PROGRAM: docs/arguments.txt -->";
# - the Windows guide's lists of the arguments, under "PROGRAM.exe nElem
#   ...", in three columns: name, unit, meaning (wrapped in its column);
# - the page's fields, web/programs.mjs, read by NODE (its unit "°" is
#   degrees), where NODE is given;
# - the order of the names in each program's usage text, which the built
#   program FLATSAG or HANGSAG prints;
# - and that each man page, MAN_DIR/PROGRAM.1.in, takes every argument of
#   its program from ARGUMENTS (@ARGUMENT_PROGRAM_NAME@), in order.
#
#   check_arguments.sh ARGUMENTS README WINDOWS_GUIDE MAN_DIR FLATSAG HANGSAG [NODE PROGRAMS_MJS]
set -uo pipefail
arguments=$1 readme=$2 guide=$3 man_dir=$4
declare -A program=([flatsag]=$5 [hangsag]=$6)
node=${7:-} programs_mjs=${8:-}
failures=0
fail() {
    echo "$*"
    failures=$((failures + 1))
}

# "PROGRAM<tab>NAME<tab>UNIT<tab>MEANING" lines, units as ARGUMENTS writes
# them, in the order of the command line.
want=$(mktemp) found=$(mktemp)
trap 'rm -f "$want" "$found"' EXIT
grep -P '^[a-z]+\t' "$arguments" >"$want"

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
    # The README's table: "| `NAME` | UNIT | MEANING |".
    awk -v mark="<!-- arguments of $prog: docs/arguments.txt -->" -v prog="$prog" '
        $0 == mark { inside = 1; next }
        inside && !/^\|/ { exit }
        inside && /^\| `/ {
            split($0, cell, / *\| */)
            name = cell[2]; gsub(/`/, "", name)
            unit = cell[3] == "" ? "-" : cell[3]
            print prog "\t" name "\t" unit "\t" cell[4]
        }' "$readme" >"$found"
    compare "$readme" "$prog"

    # The Windows guide: columns from 7, 16 and 25, a meaning going on in
    # lines indented to its column.
    awk -v start="    $prog.exe nElem" -v prog="$prog" '
        index($0, start) == 1 { inside = 1; next }
        !inside { next }
        /^$/ { if (seen) exit; next }
        substr($0, 1, 24) ~ /^ +$/ && length($0) > 24 && substr($0, 25, 1) != " " {
            meaning = meaning " " substr($0, 25); next
        }
        /^      [^ ]/ {
            if (seen) print prog "\t" name "\t" unit "\t" meaning
            seen = 1
            name = substr($0, 7, 9); gsub(/ /, "", name)
            unit = substr($0, 16, 9); gsub(/ /, "", unit); if (unit == "") unit = "-"
            meaning = substr($0, 25)
        }
        END { if (seen) print prog "\t" name "\t" unit "\t" meaning }' "$guide" >"$found"
    compare "$guide" "$prog"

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

if [ -n "$node" ]; then
    "$node" --input-type=module -e "
        const { programs } = await import(process.argv[1]);
        for (const [prog, { fields }] of Object.entries(programs))
            for (const { name, unit, meaning } of fields)
                console.log([prog, name, unit === '°' ? 'degrees' : unit || '-', meaning].join('\t'));
    " "$(realpath "$programs_mjs")" >"$found" || fail "$programs_mjs could not be read"
    for prog in flatsag hangsag; do
        compare "$programs_mjs" "$prog"
    done
fi
echo "$(wc -l <"$want") arguments, $failures lines that differ from docs/arguments.txt"
[ "$failures" -eq 0 ]
