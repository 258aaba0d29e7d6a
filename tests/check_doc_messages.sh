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
#   any indentation) is a line of that program's usage text;
# - every command line between backquotes that names the arguments
#   ("`flatsag nElem ...`") is the first line of its usage text, without
#   the space it starts with.
#
# Each document must quote at least one. A man page (.1 or .1.in) is read
# with roff's escapes undone. Fails naming the document, the line and what
# it shows.
#
# With --planted WORK, it checks that it finds each stale quote planted in
# a document in WORK, and a document that quotes nothing; that it fails
# each stale quote alone in a document, and passes each right one alone;
# and that it fails given no document, or a flatsag that names no element
# limit (LISTS is not read then).
#
#   check_doc_messages.sh LISTS FLATSAG HANGSAG DOC...
#   check_doc_messages.sh --planted WORK LISTS FLATSAG HANGSAG
set -uo pipefail
if [ "$1" = --planted ]; then
    planted=$2 flatsag=$4 hangsag=$5
    rm -rf "$planted"
    mkdir -p "$planted"
    # A document quoting two refusals, a usage line and a command line
    # rightly, then a stale quote on each line after, with what the check
    # must say of that line; a man page quoting a refusal rightly and one
    # stale, each in roff's double quotes, which the check reads only with
    # roff's escapes undone; and a document that quotes nothing. The check
    # runs once on the three, with the two refusals as its lists, which cost
    # less than LISTS and hold what the quotes need: the usage text it must
    # take from the programs run with no arguments. Then each quote once
    # more, alone in a document of its own: the check must pass each right
    # one, and fail each stale one, and the document that quotes nothing.
    # shellcheck source=tests/element_limit.sh
    . "$(dirname "$0")/element_limit.sh"
    limit=$(element_limit "$flatsag") || exit 1
    over=$((limit + 1))
    printf '%s\n' "flatsag 3 0 0 1 0 1e9" "hangsag $over 0 1 0 0" >"$planted/lists.txt"
    lists=$planted/lists.txt
    expected=() rights=() alones=()
    # right DOC LINE: LINE, a right quote, added to the document DOC of
    # $planted, and alone in a document of its own.
    right() {
        printf '%s\n' "$2" >>"$planted/$1"
        rights+=("$planted/right-${#rights[@]}-$1")
        printf '%s\n' "$2" >"${rights[-1]}"
    }
    # plant DOC NAME LINE SAYS: LINE, a stale quote, added to the document
    # DOC of $planted, where the check must say SAYS of it, and alone in a
    # document of its own.
    plant() {
        printf '%s\n' "$3" >>"$planted/$1"
        expected+=("$2|$planted/$1:$(wc -l <"$planted/$1"): $4")
        alones+=("$planted/alone-${#alones[@]}-$1")
        printf '%s\n' "$3" >"${alones[-1]}"
    }
    # Made from what the programs print now: a refusal's message, then the
    # usage texts' first lines, changed: their last two words swapped, the
    # last word cut, its last letter a pattern's dot, or a backslash before
    # it.
    refusal=$("$flatsag" 3 0 0 1 0 1e9) refused=$("$hangsag" "$over" 0 1 0 0)
    flat_usage=$("$flatsag" | head -n 1) hang_usage=$("$hangsag" | head -n 1)
    hang_command=${hang_usage# }
    swapped() {
        sed -E 's/ ([^ ]+) ([^ ]+)$/ \2 \1/' <<<"$1"
    }
    right doc.md "| 1 | \`$refusal\` | a bow too large |"
    right doc.md "| 1 | \`$refused\` | too many |"
    right doc.md "    $flat_usage"
    right doc.md "Run \`$hang_command\` for it."
    right page.1.in "\\(dq$refusal\\(dq"
    plant doc.md "a message misspelt" "| 1 | \`${refusal}ed\` | a refusal |" \
        "shows \"${refusal}ed\", which flatsag does not print"
    plant doc.md "a message cut short" "It says \`${refusal% *}\`." \
        "shows \"${refusal% *}\", which flatsag does not print"
    plant doc.md "a refusal given success" "| 0 | \`$refused\` | a refusal |" \
        "gives \"$refused\" the exit status 0, which hangsag does not exit with after it"
    plant doc.md "a usage line reordered" "    $(swapped "$flat_usage")" \
        "shows \"$(swapped "$flat_usage")\" as flatsag's usage text"
    plant doc.md "a usage line cut short" "    ${flat_usage% *}" \
        "shows \"${flat_usage% *}\" as flatsag's usage text"
    plant doc.md "a usage line with a pattern's dot" "    ${flat_usage%?}." \
        "shows \"${flat_usage%?}.\" as flatsag's usage text"
    plant doc.md "a usage line with a backslash" "    ${flat_usage%?}\\${flat_usage: -1}" \
        "shows \"${flat_usage%?}\\${flat_usage: -1}\" as flatsag's usage text"
    plant doc.md "a command line reordered" "Run \`$(swapped "$hang_command")\` for it." \
        "shows \"$(swapped "$hang_command")\" as hangsag's command line"
    plant doc.md "a command line with a backslash" "Run \`${hang_command%?}\\${hang_command: -1}\` for it." \
        "shows \"${hang_command%?}\\${hang_command: -1}\" as hangsag's command line"
    plant page.1.in "a message misspelt in a man page" "\\(dq${refusal}ed\\(dq" \
        "shows \"${refusal}ed\", which flatsag does not print"
    echo "Nothing quoted here." >"$planted/empty.md"
    expected+=("a document that quotes nothing|$planted/empty.md quotes no message, usage text or command line")
    alones+=("$planted/empty.md")
    report=$(bash "$0" "$lists" "$flatsag" "$hangsag" "$planted/doc.md" "$planted/page.1.in" "$planted/empty.md" 2>&1)
    status=$?
    failures=0
    [ "$status" -ne 0 ] || { echo "FAILED: the check passed the planted documents"; failures=1; }
    for doc in "${rights[@]}"; do
        if ! out=$(bash "$0" "$lists" "$flatsag" "$hangsag" "$doc" 2>&1); then
            echo "FAILED: the check failed $doc, which quotes rightly: $out"
            failures=$((failures + 1))
        fi
    done
    # Each stale one beside a right one, so that it is all the check finds
    # wrong where it has checked something.
    for doc in "${alones[@]}"; do
        if bash "$0" "$lists" "$flatsag" "$hangsag" "${rights[0]}" "$doc" >/dev/null 2>&1; then
            echo "FAILED: the check passed $doc, a stale quote alone: $(cat "$doc")"
            failures=$((failures + 1))
        fi
    done
    # Given no document, it has checked nothing; given a flatsag that names
    # no element limit, it cannot read a man page as the build writes it:
    # it fails on each.
    if bash "$0" "$lists" "$flatsag" "$hangsag" >/dev/null 2>&1; then
        echo "FAILED: the check passed, given no document"
        failures=$((failures + 1))
    fi
    if bash "$0" "$lists" "$(command -v true)" "$hangsag" "${rights[0]}" >/dev/null 2>&1; then
        echo "FAILED: the check passed, given a flatsag that names no element limit"
        failures=$((failures + 1))
    fi
    for case in "${expected[@]}"; do
        if [[ $report == *"${case#*|}"* ]]; then
            echo "planted ${case%%|*}: found"
        else
            echo "FAILED: planted ${case%%|*}: the check did not say: ${case#*|}"
            failures=$((failures + 1))
        fi
    done
    # A quote may be found only where planted.
    others=$(grep -E '^[^ ]+:[0-9]+: ' <<<"$report" | grep -vcF -f <(printf '%s\n' "${expected[@]#*|}"))
    [ "$others" -eq 0 ] || { echo "FAILED: the check found $others other lines stale"; failures=$((failures + 1)); }
    [ "$failures" -eq 0 ] || printf 'The check said:\n%s\n' "$report" | sed '2,$s/^/    /'
    [ "$failures" -eq 0 ]
    exit
fi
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

# The man pages and the Windows guide, which the build writes, say
# @SAG_MAX_ELEM@ for the element limit: read as the build writes it.
# shellcheck source=tests/element_limit.sh
. "$(dirname "$0")/element_limit.sh"
limit=$(element_limit "${program[flatsag]}") || exit 1
for doc in "$@"; do
    case $doc in
    *.1 | *.1.in) sed -e 's/\\-/-/g' -e 's/\\(dq/"/g' -e "s/\\\\(aq/'/g" -e 's/\\e/\\/g' -e 's/\\ / /g' "$doc" ;;
    *) cat "$doc" ;;
    esac | sed "s/@SAG_MAX_ELEM@/$limit/g" >"$work/text"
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
    # Command lines between backquotes.
    while IFS= read -r found; do
        line=${found%%:*} text=${found#*:}
        text=${text//\`/}
        name=${text%% *}
        checked=$((checked + 1))
        if [ " $text" != "$("${program[$name]}" | head -n 1)" ]; then
            echo "$doc:$line: shows \"$text\" as $name's command line, which its usage text does not start with"
            failures=$((failures + 1))
        fi
    done < <(grep -noE '`(flatsag|hangsag) nElem[^`]*`' "$work/text")
    if [ "$checked" -eq 0 ]; then
        echo "$doc quotes no message, usage text or command line of the programs"
        failures=$((failures + 1))
    fi
    echo "$doc: $checked quoted lines checked"
    total=$((total + checked))
done
[ "$total" -gt 0 ] && [ "$failures" -eq 0 ]
