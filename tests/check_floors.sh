#!/usr/bin/env bash
# The start-up figures compare each program with a C floor doing the same
# job; they mean something only while the floor prints what the program
# prints. Runs every argument list of LISTS through both and compares
# standard output and exit status byte for byte. The floors print only the
# first line of a usage text, so lists too short for a program are left out.
#
#   check_floors.sh LISTS FLATSAG HANGSAG FLOOR_FLATSAG FLOOR_HANGSAG
set -uo pipefail
lists=$1
declare -A program=([flatsag]=$2 [hangsag]=$3)
declare -A floor=([flatsag]=$4 [hangsag]=$5)
declare -A needs=([flatsag]=6 [hangsag]=5)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

compared=0 differ=0
while read -r -a words; do
    name=${words[0]}
    [ $((${#words[@]} - 1)) -ge "${needs[$name]}" ] || continue
    "${program[$name]}" "${words[@]:1}" >"$work/program" 2>&1
    expected=$?
    "${floor[$name]}" "${words[@]:1}" >"$work/floor" 2>&1
    got=$?
    compared=$((compared + 1))
    if [ "$got" -ne "$expected" ] || ! cmp -s "$work/program" "$work/floor"; then
        differ=$((differ + 1))
        echo "--- ${words[*]}: status $expected, floor $got"
        diff "$work/program" "$work/floor" | head -n 6
    fi
done < <(grep -E '^(flatsag|hangsag) ' "$lists")
echo "$((compared - differ)) of $compared argument lists print the same bytes through the floors"
[ "$compared" -gt 0 ] && [ "$differ" -eq 0 ]
