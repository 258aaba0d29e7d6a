#!/usr/bin/env bash
# The platforms are amd64, the native build, and one file each of
# cmake/toolchains/, named as Debian names the architecture
# (debian-cross.cmake and Platform/ are not platforms). Every text of the
# documents DOC... marked by the line
#
#   <!-- names every platform -->
#
# right above it (a paragraph or a table, to the next blank line) must name
# each of them in backquotes, and each DOC must hold at least one such text.
# The mark, not a heading, finds the text, so that headings can be reworded.
#
#   check_platform_tables.sh SOURCE_DIR DOC...   (each DOC under SOURCE_DIR,
#                                                or an absolute path)
#
# With --planted WORK, it checks that it finds a platform left out of a
# marked text of a copy of the first DOC, in WORK, one named without its
# backquotes or in escaped ones, and a document that marks no text; and a
# platform left out of a marked text at the end of a document, and of one
# right before another mark.
#
#   check_platform_tables.sh --planted WORK SOURCE_DIR DOC
# shellcheck disable=SC2016  # backquotes of Markdown
set -uo pipefail
if [ "$1" = --planted ]; then
    work=$2 source_dir=$3 doc=$4
    rm -rf "$work"
    mkdir -p "$work"
    failures=0
    # says NAME SAYS: the check on $work/doc.md must fail, saying SAYS.
    says() {
        local report status
        report=$(bash "$0" "$source_dir" "$work/doc.md" 2>&1)
        status=$?
        if [ "$status" -eq 0 ] || [[ $report != *"$2"* ]]; then
            echo "FAILED: planted $1: the check gave status $status and said:"
            printf '%s\n' "$report" | sed 's/^/    /'
            echo "  expected a failure saying: $2"
            failures=$((failures + 1))
        else
            echo "planted $1: found"
        fi
    }
    # plant NAME SED SAYS: the same on the copy of DOC changed by SED, which
    # must change it.
    plant() {
        sed "$2" "$source_dir/$doc" >"$work/doc.md"
        if cmp -s "$source_dir/$doc" "$work/doc.md"; then
            echo "FAILED: planted $1: it changes nothing in $doc"
            failures=$((failures + 1))
        else
            says "$1" "$3"
        fi
    }
    # The first and the last platform of cmake/toolchains/, whichever they
    # are now.
    names=()
    for toolchain in "$source_dir"/cmake/toolchains/*.cmake; do
        [ "$(basename "$toolchain" .cmake)" = debian-cross ] || names+=("$(basename "$toolchain" .cmake)")
    done
    first=${names[0]} last=${names[${#names[@]} - 1]}
    plant "a platform left out" "/^<!-- names every platform -->\$/,/^\$/s/\`$last\`/\`${last}x\`/g" \
        "does not name \`$last\`"
    plant "a platform named without backquotes" "/^<!-- names every platform -->\$/,/^\$/s/\`$first\`/$first/g" \
        "does not name \`$first\`"
    plant "a platform in escaped backquotes, no code" \
        "/^<!-- names every platform -->\$/,/^\$/s/\`$first\`/\\\\\`$first\\\\\`/g" "does not name \`$first\`"
    plant "no marked text" '/^<!-- names every platform -->$/d' \
        "$work/doc.md holds no text marked <!-- names every platform -->"
    # Marked texts that end otherwise than at a blank line, each without
    # the last platform: one at the end of the document, and one right
    # before another mark.
    every=$(printf '`%s` ' amd64 "${names[@]}")
    all_but_last=$(printf '`%s` ' amd64 "${names[@]:0:${#names[@]}-1}")
    printf '%s\n' "Text." "" "<!-- names every platform -->" "$all_but_last" >"$work/doc.md"
    says "a marked text at the end of the document" \
        "$work/doc.md:4: the text marked \"names every platform\" does not name \`$last\`"
    printf '%s\n' "<!-- names every platform -->" "$all_but_last" "<!-- names every platform -->" "$every" >"$work/doc.md"
    says "a marked text right before another mark" \
        "$work/doc.md:2: the text marked \"names every platform\" does not name \`$last\`"
    [ "$failures" -eq 0 ]
    exit
fi
source_dir=$1
shift
failures=0 texts=0
platforms=(amd64)
for toolchain in "$source_dir"/cmake/toolchains/*.cmake; do
    name=$(basename "$toolchain" .cmake)
    [ "$name" = debian-cross ] || platforms+=("$name")
done

for doc in "$@"; do
    path=$doc
    [[ $doc == /* ]] || path=$source_dir/$doc
    # Each marked text as one record: its line number, then its lines.
    found=0
    while IFS= read -r -d '' text; do
        found=$((found + 1))
        line=${text%%$'\n'*}
        for name in "${platforms[@]}"; do
            if ! grep -qF "\`$name\`" <<<"$text"; then
                echo "$doc:$line: the text marked \"names every platform\" does not name \`$name\`"
                failures=$((failures + 1))
            fi
        done
    done < <(awk '/^<!-- names every platform -->$/ { if (inside) printf "%c", 0; inside = 1; print FNR + 1; next }
                  inside && /^$/ { inside = 0; printf "%c", 0; next }
                  inside { print }
                  END { if (inside) printf "%c", 0 }' "$path")
    if [ "$found" -eq 0 ]; then
        echo "$doc holds no text marked <!-- names every platform -->"
        failures=$((failures + 1))
    fi
    texts=$((texts + found))
done
echo "${#platforms[@]} platforms (${platforms[*]}), $texts marked texts, $failures missing from them"
[ "$failures" -eq 0 ]
