#!/usr/bin/env bash
# The README states each program's output format once, as printf formats,
# in its text marked "<!-- output format of PROGRAM -->" (the man pages
# take them from there): flatsag's count line and element line, and
# hangsag's count and depth, then count and range. This checks that the
# formats print what the programs print: for every list of LISTS that the
# program lays out, the values it printed, printed again with the README's
# formats by the shell's printf, give its output byte for byte. Fails
# naming the README's line, the list and the first line that differs.
#
# With --planted WORK, it checks that it finds a stale format planted in a
# copy of the README in WORK, and a README that states none, the copy
# keeping no line that reads as an argument list; and that it passes the
# copy as it is, with one list of each program too, and fails lists that
# hangsag lays out none of.
#
#   check_output_format.sh [--planted WORK] README LISTS FLATSAG HANGSAG
# shellcheck disable=SC2016  # backquotes of Markdown
set -uo pipefail
if [ "$1" = --planted ]; then
    work=$2
    shift 2
    rm -rf "$work"
    mkdir -p "$work"
    failures=0
    # The README's copy keeps no line that reads as an argument list, so
    # that only LISTS gives the check its lists.
    readme=$work/readme-without-lists.md
    grep -vE '^(flatsag|hangsag)( |$)' "$1" >"$readme"
    # plant NAME CHANGE SAYS LISTS FLATSAG HANGSAG: the check on the README
    # changed by the sed command CHANGE must fail saying SAYS.
    # A stale format shows on any list a program lays out: a few of each
    # program's lists will do, and cost less.
    for name in flatsag hangsag; do
        grep -E "^$name( |$)" "$2" | head -n 12
    done >"$work/lists.txt"
    set -- "$work/lists.txt" "${@:3}"
    # The copy as it is passes, with those lists and with one list of each
    # program; with lists that hangsag lays out none of, its output is never
    # checked, and the check fails saying so.
    for name in flatsag hangsag; do
        program=$2
        [ "$name" = flatsag ] || program=$3
        grep -E "^$name( |$)" "$work/lists.txt" | while read -r -a words; do
            if "$program" "${words[@]:1}" >/dev/null; then
                echo "${words[*]}"
                break
            fi
        done
    done >"$work/one-each.txt"
    for lists in "$1" "$work/one-each.txt"; do
        if ! report=$(bash "$0" "$readme" "$lists" "${@:2}" 2>&1); then
            echo "FAILED: the check failed $readme, whose formats are the README's, on $lists:"
            printf '%s\n' "$report" | sed 's/^/    /'
            failures=$((failures + 1))
        fi
    done
    grep -E '^flatsag( |$)' "$work/lists.txt" >"$work/flatsag-lists.txt"
    status=0
    report=$(bash "$0" "$readme" "$work/flatsag-lists.txt" "${@:2}" 2>&1) || status=$?
    if [ "$status" -eq 0 ] || [[ $report != *"hangsag lays out no list of it"* ]]; then
        echo "FAILED: planted lists of flatsag only: the check gave status $status and said:"
        printf '%s\n' "$report" | sed 's/^/    /'
        failures=$((failures + 1))
    else
        echo "planted lists of flatsag only: found"
    fi
    plant() {
        local name=$1 change=$2 says=$3
        shift 3
        sed "$change" "$readme" >"$work/README.md"
        if cmp -s "$readme" "$work/README.md"; then
            echo "FAILED: planted $name: it changes nothing in $readme"
            failures=$((failures + 1))
            return
        fi
        report=$(bash "$0" "$work/README.md" "$@" 2>&1)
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
    # Each made to whatever the README states now.
    flatsag='/^<!-- output format of flatsag -->$/,/^$/'
    hangsag='/^<!-- output format of hangsag -->$/,/^$/'
    plant "nine decimals for flatsag" "${flatsag}s/%\\([0-9]*\\)\\.[0-9]*f/%\\1.9f/g" \
        "flatsag's format does not print what it prints" "$@"
    plant "hangsag's zeros left out" "${hangsag}s/%0\\([0-9]\\)/%\\1/g" \
        "hangsag's format does not print what it prints" "$@"
    plant "a count ten columns wider" "${flatsag}s/%\\([0-9]*\\)d/%1\\1d/" \
        "flatsag's format does not print what it prints" "$@"
    plant "formats left out" "${hangsag}s/\`printf(/\`sprintf(/" \
        "printf formats of hangsag's output, where it prints 4" "$@"
    plant "no mark" '/^<!-- output format of flatsag -->$/d' \
        "states 0 printf formats of flatsag's output, where it prints 2" "$@"
    [ "$failures" -eq 0 ]
    exit
fi
readme=$1 lists=$2
declare -A program=([flatsag]=$3 [hangsag]=$4)
declare -A stated=([flatsag]=2 [hangsag]=4)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0 runs=0

for name in flatsag hangsag; do
    # The README's formats, in order, as C writes them.
    line=$(grep -nxF "<!-- output format of $name -->" "$readme" | cut -d : -f 1 | head -n 1)
    mapfile -t formats < <(awk -v mark="<!-- output format of $name -->" '
        $0 == mark { inside = 1; next }
        inside && /^$/ { exit }
        inside { print }' "$readme" | grep -o '`printf("[^`]*)`' | sed -E 's/^`printf\("(.*)"(, [^"]*)?\)`$/\1/')
    if [ "${#formats[@]}" -ne "${stated[$name]}" ]; then
        echo "$readme:${line:-?}: states ${#formats[@]} printf formats of $name's output, where it prints ${stated[$name]}"
        failures=$((failures + 1))
        continue
    fi
    checked=0
    while read -r -a words; do
        "${program[$name]}" "${words[@]:1}" >"$work/printed" || continue
        checked=$((checked + 1))
        # Its values, printed again with the README's formats.
        # shellcheck disable=SC2059  # the formats are the README's
        if [ "$name" = flatsag ]; then
            {
                read -r count
                printf "${formats[0]}" "$count"
                while read -r x y z; do
                    printf "${formats[1]}" "$x" "$y" "$z"
                done
            } <"$work/printed" >"$work/again"
        else
            {
                read -r count depths
                printf "${formats[0]}" "$count"
                for depth in $depths; do printf "${formats[1]}" "$depth"; done
                printf '\n'
                read -r count ranges
                printf "${formats[2]}" "$count"
                for range in $ranges; do printf "${formats[3]}" "$range"; done
                printf '\n'
            } <"$work/printed" >"$work/again"
        fi
        if ! cmp -s "$work/printed" "$work/again"; then
            echo "$readme:$line: $name's format does not print what it prints for ${words[*]}:"
            diff "$work/printed" "$work/again" | sed -n -e 's/^< /    it prints:        /p' -e 's/^> /    the format gives: /p' | head -n 2
            failures=$((failures + 1))
            break
        fi
    done < <(grep -E "^$name( |$)" "$lists")
    [ "$checked" -gt 0 ] || { echo "$lists: $name lays out no list of it"; failures=$((failures + 1)); }
    runs=$((runs + checked))
done
echo "$runs outputs printed again with the README's formats, $failures differ"
[ "$runs" -gt 0 ] && [ "$failures" -eq 0 ]
