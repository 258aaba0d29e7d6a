#!/usr/bin/env bash
# shellcheck disable=SC2016  # backquotes in patterns, not expansions
# What a program prints lives in the program; the documents DOC... quote it,
# and must quote what the built programs print. The messages and usage
# texts are read from the programs themselves, run on every argument list of
# LISTS and with no arguments. Then, in each document:
#
# - every quoted message, a space, a program's name and lower-case words
#   between backquotes or double quotes or on a line of its own (" flatsag
#   bow too large for array"), is a line that program prints, and where a
#   table row gives it an exit status, the status it exits with;
# - every line that starts as a usage text does (" flatsag nElem", behind
#   any indentation) is a line of that program's usage text.
#
# A document may quote none (the page's modules and the package's README
# quote none today), but one of them must. A man page (.1 or .1.in) is read
# with roff's escapes undone. Fails naming the document, the line and what
# it shows.
#
#   check_doc_messages.sh LISTS FLATSAG HANGSAG DOC...
set -uo pipefail
lists=$1
declare -A program=([flatsag]=$2 [hangsag]=$3)
shift 3
work=$(mktemp -d)
trap 'rm -f "$work"/*; rmdir "$work"' EXIT
failures=0 total=0

# Every line each program prints on LISTS and with no arguments, with the
# status of the run: "STATUS<tab>LINE".
for name in flatsag hangsag; do
    {
        "${program[$name]}" | sed 's/^/1\t/'
        grep -E "^$name( |$)" "$lists" | while read -r -a words; do
            status=0
            output=$("${program[$name]}" "${words[@]:1}") || status=$?
            # A message or the usage text: the output of a refusal.
            [ "$status" -eq 0 ] || printf '%s\n' "$output" | sed "s/^/$status\t/"
        done
    } | sort -u >"$work/$name"
done

for doc in "$@"; do
    case $doc in
    *.1 | *.1.in) sed -e 's/\\-/-/g' -e 's/\\(dq/"/g' -e "s/\\\\(aq/'/g" -e 's/\\e/\\/g' -e 's/\\ / /g' "$doc" ;;
    *) cat "$doc" ;;
    esac >"$work/text"
    checked=0
    while IFS= read -r found; do
        line=${found%%:*} text=${found#*:}
        # The message without its quotes, and the status its table row gives.
        message=$(sed -E 's/^[`"]?( (flatsag|hangsag) [a-z][a-z0-9 ]*[a-z0-9])[`"]?$/\1/' <<<"$text")
        name=${message:1}
        name=${name%% *}
        row=$(sed -n "${line}p" "$work/text")
        status=""
        [[ $row =~ ^\|\ *([0-9]+)\ *\| ]] && status=${BASH_REMATCH[1]}
        checked=$((checked + 1))
        if ! cut -f 2- "$work/$name" | grep -qxF -- "$message"; then
            echo "$doc:$line: shows \"$message\", which $name does not print"
            failures=$((failures + 1))
        elif [ -n "$status" ] && ! grep -qxF -- "$status"$'\t'"$message" "$work/$name"; then
            echo "$doc:$line: gives \"$message\" the exit status $status, which $name does not exit with after it"
            failures=$((failures + 1))
        fi
    done < <(grep -noE '(^|[`"]) (flatsag|hangsag) [a-z][a-z0-9 ]*[a-z0-9]([`"]|$)' "$work/text" |
        sed -E 's/^([0-9]+):[^`" ]?/\1:/')
    # Usage lines, behind any indentation.
    while IFS= read -r found; do
        line=${found%%:*} text=${found#*:}
        usage=" ${text#"${text%%[! ]*}"}"
        name=${usage:1}
        name=${name%% *}
        checked=$((checked + 1))
        if ! cut -f 2- "$work/$name" | grep -qxF -- "$usage"; then
            echo "$doc:$line: shows \"$usage\" as $name's usage text, which $name does not print"
            failures=$((failures + 1))
        fi
    done < <(grep -nE '^ +(flatsag|hangsag) nElem ' "$work/text")
    echo "$doc: $checked quoted lines checked"
    total=$((total + checked))
done
[ "$total" -gt 0 ] || { echo "no document quotes a message or usage line of the programs"; exit 1; }
[ "$failures" -eq 0 ]
