#!/usr/bin/env bash
# Windows refuses a bearing or tilt of the limit or more, in size, where
# Linux turns it and prints numbers (mingwFaithfulAngle, the limit in code).
# compare_runs.sh demands the native bytes on every list of LISTS, so such a
# list has no place there: it is kept out of LISTS, and its refusal is
# expected by a line of its own in check_windows.sh. This prints each list
# of LISTS that breaks that rule, and fails on any. With --planted, it
# checks that it finds one planted in a copy of LISTS (in WORK). ANGLE_LIMIT
# prints the limit, in degrees, from the code.
#
#   check_windows_refusals.sh [--planted WORK] LISTS ANGLE_LIMIT FLATSAG HANGSAG
set -uo pipefail
planted=""
if [ "$1" = --planted ]; then
    planted=$2
    shift 2
fi
lists=$1 flatsag=$3 hangsag=$4
read -r limit _ < <("$2")
[ -n "$limit" ] || { echo "$2 printed no limit"; exit 1; }

# The lists whose turn (flatsag's bearing, hangsag's tilt) is the limit or more
# in size and which the native program lays out.
beyond() {
    local line program
    awk -v limit="$limit" '
        $1 == "flatsag" && NF >= 7 { turn = $6 }
        $1 == "hangsag" && NF >= 6 { turn = $5 }
        ($1 == "flatsag" && NF >= 7) || ($1 == "hangsag" && NF >= 6) {
            turn += 0
            if (turn < 0) turn = -turn
            if (turn >= limit) print FNR ":" $0
        }' "$1" |
        while IFS= read -r line; do
            read -r -a words <<<"${line#*:}"
            program=$flatsag
            [ "${words[0]}" = flatsag ] || program=$hangsag
            if "$program" "${words[@]:1}" >/dev/null 2>&1; then
                echo "$1:$line"
            fi
        done
}

if [ -n "$planted" ]; then
    mkdir -p "$planted"
    cp "$lists" "$planted/lists.txt"
    echo "flatsag 2 0 0 1 $limit 0" >>"$planted/lists.txt"
    found=$(beyond "$planted/lists.txt")
    if [ "$(wc -l <<<"$found")" -ne 1 ] || [[ $found != *"flatsag 2 0 0 1 $limit 0" ]]; then
        echo "a list turned by the limit, planted in a copy of $lists, was not found alone: $found"
        exit 1
    fi
    echo "a list turned by the limit, planted in a copy of $lists, is found: $found"
    exit 0
fi
found=$(beyond "$lists")
if [ -n "$found" ]; then
    echo "$found"
    echo "Windows refuses these turns of $limit degrees or more, where Linux prints numbers:" \
         "keep each list out of $lists and expect its refusal in tests/check_windows.sh"
    exit 1
fi
echo "no list of $lists turns by $limit degrees or more where Linux prints numbers"
