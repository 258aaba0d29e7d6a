#!/usr/bin/env bash
# Runs every argument list of LISTS through two builds of flatsag and
# hangsag, the reference and the candidate, and compares standard output and
# exit status byte for byte; the candidate must write nothing to standard
# error. The candidate's programs are started through RUNNER when one is
# given (an emulator, say). With --skip-usage, lists too short for a program
# are left out. --names says what the two are, for the report: by default
# "reference" and "candidate". Prints how many lists matched, and each
# difference, with the reference's output first; fails on any.
#
#   compare_runs.sh [--skip-usage] [--names REFERENCE CANDIDATE]
#                   LISTS REF_FLATSAG REF_HANGSAG FLATSAG HANGSAG [RUNNER...]
#
# LISTS holds one run a line: the program, then its arguments, separated by
# spaces; other lines are comments.
set -uo pipefail
skip_usage=no ref_name=reference cand_name=candidate
while [ $# -gt 0 ]; do
    case $1 in
    --skip-usage) skip_usage=yes; shift ;;
    --names) ref_name=$2 cand_name=$3; shift 3 ;;
    *) break ;;
    esac
done
lists=$1
declare -A reference=([flatsag]=$2 [hangsag]=$3)
declare -A candidate=([flatsag]=$4 [hangsag]=$5)
declare -A needs=([flatsag]=6 [hangsag]=5)
shift 5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

compared=0 differ=0
while read -r -a words; do
    name=${words[0]}
    args=("${words[@]:1}")
    if [ "$skip_usage" = yes ] && [ "${#args[@]}" -lt "${needs[$name]}" ]; then
        continue
    fi
    "${reference[$name]}" "${args[@]}" >"$work/expected" 2>/dev/null </dev/null
    expected=$?
    "$@" "${candidate[$name]}" "${args[@]}" >"$work/out" 2>"$work/err" </dev/null
    status=$?
    compared=$((compared + 1))
    if [ "$status" -ne "$expected" ] || ! cmp -s "$work/out" "$work/expected" || [ -s "$work/err" ]; then
        differ=$((differ + 1))
        echo "--- ${words[*]}: $cand_name exit status $status, $ref_name $expected"
        diff --label "$ref_name" --label "$cand_name" -u "$work/expected" "$work/out" | head -n 8
        if [ -s "$work/err" ]; then
            echo "$cand_name wrote to standard error:"
            head -c 300 "$work/err"
        fi
    fi
done < <(grep -E '^(flatsag|hangsag)( |$)' "$lists")
echo "$((compared - differ)) of $compared argument lists print the same bytes"
[ "$compared" -gt 0 ] && [ "$differ" -eq 0 ]
