#!/usr/bin/env bash
# Runs every argument list of LISTS through two builds of flatsag and
# hangsag, the reference and the candidate, and compares standard output and
# exit status byte for byte; the candidate must write nothing to standard
# error. The candidate's programs are started through RUNNER when one is
# given (an emulator, say). With --skip-usage, lists too short for a program
# are left out. --names says what the two are, for the report: by default
# "reference" and "candidate". With --jobs N the lists are shared out among
# N runs side by side, for a candidate slow to start (Wine, Node). Prints
# how many lists matched, and each difference, with the reference's output
# first; fails on any.
#
#   compare_runs.sh [--skip-usage] [--names REFERENCE CANDIDATE] [--jobs N]
#                   LISTS REF_FLATSAG REF_HANGSAG FLATSAG HANGSAG [RUNNER...]
#
# LISTS holds one run a line: the program, then its arguments, separated by
# spaces; other lines are comments.
set -uo pipefail
skip_usage=no ref_name=reference cand_name=candidate jobs=1
options=()
while [ $# -gt 0 ]; do
    case $1 in
    --skip-usage) skip_usage=yes; options+=("$1"); shift ;;
    --names) ref_name=$2 cand_name=$3; options+=("$1" "$2" "$3"); shift 3 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) break ;;
    esac
done
lists=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Side by side: every Nth list to each of N runs of this script, their
# reports one after the other, and the counts summed.
if [ "$jobs" -gt 1 ]; then
    grep -E '^(flatsag|hangsag)( |$)' "$lists" |
        awk -v jobs="$jobs" -v work="$work" '{ print > (work "/lists." (NR % jobs)) }'
    for ((job = 0; job < jobs; ++job)); do
        if [ -e "$work/lists.$job" ]; then
            bash "$0" "${options[@]}" "$work/lists.$job" "${@:2}" >"$work/report.$job" &
        fi
    done
    wait
    matched=0 compared=0
    for report in "$work"/report.*; do
        head -n -1 "$report"
        read -r m _ c _ < <(tail -n 1 "$report")
        matched=$((matched + m)) compared=$((compared + c))
    done
    echo "$matched of $compared argument lists print the same bytes"
    [ "$compared" -gt 0 ] && [ "$matched" -eq "$compared" ]
    exit
fi
declare -A reference=([flatsag]=$2 [hangsag]=$3)
declare -A candidate=([flatsag]=$4 [hangsag]=$5)
declare -A needs=([flatsag]=6 [hangsag]=5)
shift 5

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
