#!/usr/bin/env bash
# Windows refuses a bearing or tilt of the limit or more, in size, where
# Linux turns it and prints numbers (mingwFaithfulAngle, the limit in code).
# compare_runs.sh demands the native bytes on every list of LISTS, so such a
# list has no place there: it is kept out of LISTS, and its refusal is
# expected by a line of its own in check_windows.sh. This prints each list
# of LISTS that breaks that rule, and fails on any. With --planted, it
# checks that it finds one of each program planted in a copy of LISTS (in
# WORK), and them alone, and fails on that copy; and that it fails on lists
# it cannot read, and with an ANGLE_LIMIT that prints no limit. ANGLE_LIMIT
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
    # A hangsag list with a tilt of minus the limit, and a flatsag list with
    # a bearing of the limit, both of which Linux lays out; hangsag's first,
    # after a list of LISTS, which turns by less, so that no turn read from
    # the list before it can stand in for its own.
    n=$(wc -l <"$lists")
    printf '%s\n' "hangsag 2 0 1 -$limit 0" "flatsag 2 0 0 1 $limit 0" >>"$planted/lists.txt"
    want=$(printf '%s\n' "$planted/lists.txt:$((n + 1)):hangsag 2 0 1 -$limit 0" \
        "$planted/lists.txt:$((n + 2)):flatsag 2 0 0 1 $limit 0")
    found=$(beyond "$planted/lists.txt") || exit 1
    if [ "$found" != "$want" ]; then
        echo "the lists turned by the limit, planted in a copy of $lists, were not found alone:" \
             "found \"$found\", where they are \"$want\""
        exit 1
    fi
    # The check itself fails on that copy, naming them first; and fails on
    # lists it cannot read, and with an ANGLE_LIMIT that prints no limit,
    # which leave nothing to compare.
    status=0
    report=$(bash "$0" "$planted/lists.txt" "$2" "$flatsag" "$hangsag" 2>&1) || status=$?
    if [ "$status" -eq 0 ] || [[ $report != "$want"$'\n'* ]]; then
        echo "the check on the copy with the lists planted gave status $status and said: $report"
        exit 1
    fi
    if bash "$0" "$planted/no-such-lists.txt" "$2" "$flatsag" "$hangsag" >/dev/null 2>&1; then
        echo "the check passed on lists that cannot be read"
        exit 1
    fi
    if bash "$0" "$lists" "$(command -v true)" "$flatsag" "$hangsag" >/dev/null 2>&1; then
        echo "the check passed with an ANGLE_LIMIT that prints no limit"
        exit 1
    fi
    echo "the lists turned by the limit, planted in a copy of $lists, are found: $found"
    exit 0
fi
found=$(beyond "$lists") || { echo "$lists cannot be read"; exit 1; }
if [ -n "$found" ]; then
    echo "$found"
    echo "Windows refuses these turns of $limit degrees or more, where Linux prints numbers:" \
         "keep each list out of $lists and expect its refusal in tests/check_windows.sh"
    exit 1
fi
echo "no list of $lists turns by $limit degrees or more where Linux prints numbers"
