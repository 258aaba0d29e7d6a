#!/usr/bin/env bash
# Writes every copy of a fact that the documents hold, each from its one
# statement, into the marked regions of the documents, and nothing outside
# them. The build's docs target runs it (CONTRIBUTING.md gives the command,
# in its block id=docs); the test docs_are_as_the_docs_target_writes_them
# runs it into a copy and fails on any difference.
#
# - The arguments' command lines and tables of README.md and the Windows
#   guide, and the page's fields (web/programs.mjs), from
#   docs/arguments.txt.
# - The examples' outputs, from the programs in BIN_DIR: in a fenced block
#   of a Markdown document, or a man page's .EX block, whose first line
#   starts "$ ", the lines after each "$ flatsag ..." or "$ hangsag ..."
#   (arguments only, no other shell), up to the next "$ " line; in the
#   Windows guide, the lines after each prompt running flatsag.exe or
#   hangsag.exe, up to the next blank line or prompt; and the README's
#   block id=quick-start-output, as many first lines of the output of the
#   program its block id=quick-start runs as it holds.
# - The table of platforms in CONTRIBUTING.md, from cmake/toolchains/.
# - The printf formats of the man pages' OUTPUT, from the README's text
#   marked <!-- output format of PROGRAM -->, where the format is stated.
# - Every release file's name, sagtools-X.Y.Z or sagtools_X.Y.Z_, in
#   README.md, CONTRIBUTING.md and node/README.md, for VERSION.
# - The element limit, from the programs, where those documents spell it:
#   a number right before <!-- element limit -->, and the limit message
#   quoted; in the README's tables and the page's fields, for the
#   @SAG_MAX_ELEM@ of docs/arguments.txt. The man pages and the Windows
#   guide, which the build writes, keep it as @SAG_MAX_ELEM@. And the
#   counts of the runs of tests/argument_lists.txt at the limit and one
#   above it, between the marks "# begin generated: the element limit
#   (the programs)" and "# end generated": the smaller of the two counts
#   there is the limit.
#
# A region is marked by a pair of lines, in the comments of each kind of
# document: "<!-- begin generated: NAME -->" and "<!-- end generated -->"
# in Markdown, "// begin generated: NAME" and "// end generated" in
# JavaScript, '.\" begin generated: NAME' and '.\" end generated' in roff,
# and "[begin generated: NAME]" and "[end generated]" in the Windows guide,
# whose mark lines the build leaves out of the zip's README.txt; a mark may
# be indented. A region that is missing, or marked twice, stops it.
#
# Reads the documents from SOURCE_DIR and writes them into OUT_DIR (by
# default SOURCE_DIR itself, where it writes only a document that changes,
# and names it); into another folder it writes every document, as the test
# compares them.
#
#   write_docs.sh SOURCE_DIR BIN_DIR VERSION [OUT_DIR]
set -euo pipefail
source_dir=$1 bin_dir=$2 version=$3 out_dir=${4:-$1}
documents=(README.md CONTRIBUTING.md node/README.md packaging/README-windows.txt web/programs.mjs
    man/flatsag.1.in man/hangsag.1.in tests/argument_lists.txt)
blocks=$source_dir/tests/doc_blocks.awk
arguments=$source_dir/docs/arguments.txt
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for program in flatsag hangsag; do
    [ -x "$bin_dir/$program" ] || { echo "write_docs.sh: no $program in $bin_dir: build it first" >&2; exit 1; }
done
[[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]] || { echo "write_docs.sh: \"$version\" is no version X.Y.Z" >&2; exit 1; }
# shellcheck source=tests/element_limit.sh
. "$source_dir/tests/element_limit.sh"
limit=$(element_limit "$bin_dir/flatsag")

stop() {
    echo "write_docs.sh: $*" >&2
    exit 1
}

# Replaces what lies between the lines BEGIN and END of the document
# $doc (the text being written, in $work/text) with the file CONTENT.
region() {
    local begin=$1 end=$2 content=$3
    # The marks through the environment, since awk -v would read a
    # backslash in them as an escape.
    begin=$begin end=$end content=$content awk '
        BEGIN { begin = ENVIRON["begin"]; end = ENVIRON["end"]; content = ENVIRON["content"] }
        # A mark may be indented, as the code around it.
        { mark = $0; sub(/^ +/, "", mark) }
        mark == begin {
            found++
            print
            while ((getline line < content) > 0) print line
            close(content)
            inside = 1
            next
        }
        inside && mark == end { inside = 0 }
        !inside { print }
        END {
            if (found != 1 || inside) exit 1
        }' "$work/text" >"$work/next" ||
        stop "$doc: the region \"$begin\" is not there once, ended by \"$end\""
    mv "$work/next" "$work/text"
}
markdown_region() { region "<!-- begin generated: $1 -->" "<!-- end generated -->" "$2"; }
javascript_region() { region "// begin generated: $1" "// end generated" "$2"; }
roff_region() { region ".\\\" begin generated: $1" ".\\\" end generated" "$2"; }
guide_region() { region "[begin generated: $1]" "[end generated]" "$2"; }

# The arguments of program $1, "NAME<tab>UNIT<tab>MEANING" a line, in order,
# with the element limit spelled out, or, given LIMIT, as that.
arguments_of() {
    awk -F '\t' -v program="$1" -v limit="${2:-$limit}" '$1 == program && NF == 4 {
        gsub(/@SAG_MAX_ELEM@/, limit, $4)
        print $2 "\t" $3 "\t" $4
    }' "$arguments"
}

# The command line, then the table.
markdown_arguments() {
    echo '```'
    echo "$1 $(arguments_of "$1" | cut -f 1 | tr '\n' ' ' | sed 's/ $//')"
    echo '```'
    echo
    echo '| argument | unit | meaning |'
    echo '|---|---|---|'
    arguments_of "$1" | awk -F '\t' '{ print "| `" $1 "` | " ($2 == "-" ? "" : $2) " | " $3 " |" }'
    # A blank line ends the table before the region's end mark.
    echo
}

# The Windows guide's list: the command, then a name, a unit and a meaning
# in columns from 7, 16 and 25, the meaning wrapped within 76 columns.
guide_arguments() {
    echo "    $1.exe $(arguments_of "$1" | cut -f 1 | tr '\n' ' ' | sed 's/ $//')"
    echo
    arguments_of "$1" @SAG_MAX_ELEM@ | awk -F '\t' '{
        line = sprintf("      %-9s%-9s", $1, $2 == "-" ? "" : $2)
        n = split($3, word, " ")
        text = word[1]
        for (i = 2; i <= n; i++) {
            if (24 + length(text) + 1 + length(word[i]) <= 76) {
                text = text " " word[i]
            } else {
                print line text
                line = sprintf("%24s", "")
                text = word[i]
            }
        }
        print line text
    }'
}

# The page's fields of program $1: a unitless argument is the count, read
# as an integer; the others are reals. The page writes degrees as a sign.
javascript_arguments() {
    arguments_of "$1" | awk -F '\t' -v q="'" '{
        meaning = $3
        gsub(/\\/, "\\\\", meaning)
        gsub(q, "\\" q, meaning)
        kind = $2 == "-" ? "count" : "real"
        unit = $2 == "-" ? "" : ($2 == "degrees" ? "°" : $2)
        print "            { name: " q $1 q ", kind: " q kind q ", unit: " q unit q ", meaning: " q meaning q " },"
    }'
}

# The table of platforms: the native build, then each file of
# cmake/toolchains/ (but debian-cross.cmake, which the Linux ones include),
# the Linux ones first: their compiler is Debian's g++ for their triple, run
# by their qemu-user program; each other file states its own.
toolchain_value() {
    sed -n "s/^set($2 \"\{0,1\}\([^\"]*\)\"\{0,1\})\$/\1/p" "$1"
}
platforms_table() {
    local toolchain name description triple qemu compiler runner linux="" others=""
    echo '| platform | what it is | compiler | run by |'
    echo '|---|---|---|---|'
    # shellcheck disable=SC2016  # backquotes of Markdown
    echo '| `amd64` | x86_64, the native build and the reference | g++ | this machine |'
    for toolchain in "$source_dir"/cmake/toolchains/*.cmake; do
        name=$(basename "$toolchain" .cmake)
        [ "$name" != debian-cross ] || continue
        description=$(toolchain_value "$toolchain" SAG_PLATFORM_DESCRIPTION)
        triple=$(toolchain_value "$toolchain" SAG_TARGET_TRIPLE)
        qemu=$(toolchain_value "$toolchain" SAG_TARGET_QEMU)
        [ -n "$description" ] || stop "cmake/toolchains/$name.cmake sets no SAG_PLATFORM_DESCRIPTION"
        if [ -n "$qemu" ]; then
            linux+="| \`$name\` | $description | \`g++-$triple\` | \`$qemu\` |"$'\n'
        else
            compiler=$(toolchain_value "$toolchain" SAG_PLATFORM_COMPILER)
            runner=$(toolchain_value "$toolchain" SAG_PLATFORM_RUNNER)
            if [ -z "$compiler" ] || [ -z "$runner" ]; then
                stop "cmake/toolchains/$name.cmake, no Linux under qemu-user, sets no SAG_PLATFORM_COMPILER or SAG_PLATFORM_RUNNER"
            fi
            others+="| \`$name\` | $description | $compiler | $runner |"$'\n'
        fi
    done
    printf '%s%s\n' "$linux" "$others"
}

# The printf calls of the README's text marked <!-- output format of $1 -->,
# a line each, in order.
output_formats() {
    # shellcheck disable=SC2016  # backquotes of Markdown
    awk -v mark="<!-- output format of $1 -->" '
        $0 == mark { inside = 1; next }
        inside && /^$/ { exit }
        inside { print }' "$source_dir/README.md" | grep -o '`printf([^`]*)`' | tr -d '`' || true
}

# Roff for a line of text: a backslash and a minus as roff writes them.
roff_text() {
    sed -e 's/\\/\\e/g' -e 's/-/\\-/g'
}

# The output of a program's run: WORDS after "flatsag" or "hangsag", split
# at spaces, with nothing a shell would read otherwise.
simple_run='^(flatsag|hangsag)( +[^][ |&;<>()$`\\"'"'"'*?~#=]+)*$'
run_program() {
    local words
    read -r -a words <<<"$1"
    "$bin_dir/${words[0]}" "${words[@]:1}" || true
}

# The examples of a Markdown document or a man page ($1: markdown, roff):
# in each block whose first line starts "$ ", the output of every simple
# run, in place of the lines after it.
examples() {
    local kind=$1 line inside=0 first=0 sample=0 skipping=0 command
    while IFS= read -r line; do
        if { [ "$kind" = markdown ] && [[ $line == '```'* ]]; } ||
            { [ "$kind" = roff ] && { [ "$line" = .EX ] || [ "$line" = .EE ]; }; }; then
            if [ "$inside" = 1 ]; then
                inside=0 skipping=0
            else
                inside=1 first=1
            fi
            printf '%s\n' "$line"
            continue
        fi
        if [ "$inside" = 1 ] && [ "$first" = 1 ]; then
            first=0 sample=0
            [[ $line != '$ '* ]] || sample=1
        fi
        if [ "$inside" = 1 ] && [ "$sample" = 1 ]; then
            if [[ $line == '$ '* ]]; then
                skipping=0
                printf '%s\n' "$line"
                command=${line#\$ }
                [ "$kind" = markdown ] || command=$(sed -e 's/\\-/-/g' -e 's/\\e/\\/g' <<<"$command")
                if [[ $command =~ $simple_run ]]; then
                    if [ "$kind" = markdown ]; then
                        run_program "$command"
                    else
                        run_program "$command" | roff_text
                    fi
                    skipping=1
                fi
                continue
            fi
            [ "$skipping" = 0 ] || continue
        fi
        printf '%s\n' "$line"
    done <"$work/text" >"$work/next"
    mv "$work/next" "$work/text"
}

# The Windows guide's examples: after a prompt running flatsag.exe or
# hangsag.exe with arguments only, its output, indented as the prompt.
guide_prompt='^    (PS )?C:\\[^>]*> (\.\\)?(flatsag|hangsag)\.exe( .*)?$'
guide_examples() {
    local line skipping=0 run
    while IFS= read -r line; do
        if [ "$skipping" = 1 ]; then
            if [ -z "$line" ] || [[ $line =~ ^\ \ \ \ (PS\ )?C:\\ ]]; then
                skipping=0
            else
                continue
            fi
        fi
        printf '%s\n' "$line"
        if [[ $line =~ $guide_prompt ]]; then
            run="${BASH_REMATCH[3]}${BASH_REMATCH[4]}"
            if [[ $run =~ $simple_run ]]; then
                run_program "$run" | sed 's/^/    /'
                skipping=1
            fi
        fi
    done <"$work/text" >"$work/next"
    mv "$work/next" "$work/text"
}

# The README's block id=quick-start-output: the first lines of what the run
# of flatsag or hangsag in the block id=quick-start prints, as many as the
# block holds.
quick_start_output() {
    local run lines
    run=$(awk -v id=quick-start -v language=sh -f "$blocks" "$work/text" |
        grep -oE 'bin/(flatsag|hangsag)( +[^ &|;]+)*' | head -n 1) || true
    run=${run#bin/}
    [[ $run =~ $simple_run ]] || stop "$doc: the block id=quick-start runs no flatsag or hangsag"
    lines=$(awk -v id=quick-start-output -v language=text -f "$blocks" "$work/text" | wc -l)
    [ "$lines" -gt 0 ] || stop "$doc: no text block is marked id=quick-start-output"
    run_program "$run" | head -n "$lines" >"$work/output"
    awk -v content="$work/output" '
        /^```text / && index(" " substr($0, 8) " ", " id=quick-start-output ") > 0 {
            print
            while ((getline line < content) > 0) print line
            inside = 1
            next
        }
        inside && /^```$/ { inside = 0 }
        !inside { print }' "$work/text" >"$work/next"
    mv "$work/next" "$work/text"
}

versions_and_limit() {
    sed -E -e "s/sagtools([-_])[0-9]+\.[0-9]+\.[0-9]+/sagtools\1$version/g" \
        -e "s/[0-9]+<!-- element limit -->/$limit<!-- element limit -->/g" \
        -e "s/ (flatsag|hangsag) limited to [0-9]+ elements/ \1 limited to $limit elements/g" \
        "$work/text" >"$work/next"
    mv "$work/next" "$work/text"
}

# The counts of the runs at the element limit and one above it, in the
# argument lists' marked regions.
limit_runs() {
    limit=$limit awk '
        BEGIN { begin = "# begin generated: the element limit (the programs)"; limit = ENVIRON["limit"] }
        { line[NR] = $0 }
        $0 == begin { inside = 1; next }
        $0 == "# end generated" { inside = 0 }
        inside && /^(flatsag|hangsag) / { split($0, word, " "); count[NR] = word[2]
            if (least == "" || word[2] + 0 < least) least = word[2] + 0 }
        END {
            for (i = 1; i <= NR; i++) {
                if (i in count) {
                    if (count[i] != least && count[i] != least + 1) exit 1
                    split(line[i], word, " ")
                    line[i] = word[1] " " (count[i] == least ? limit : limit + 1) substr(line[i], length(word[1] " " word[2]) + 1)
                }
                print line[i]
            }
        }' "$work/text" >"$work/next" ||
        stop "$doc: a run between the marks of the element limit counts neither the least count there nor one more"
    mv "$work/next" "$work/text"
}

for doc in "${documents[@]}"; do
    cp "$source_dir/$doc" "$work/text"
    case $doc in
    README.md)
        for program in flatsag hangsag; do
            markdown_arguments "$program" >"$work/content"
            markdown_region "arguments of $program (docs/arguments.txt)" "$work/content"
        done
        examples markdown
        quick_start_output
        versions_and_limit
        ;;
    CONTRIBUTING.md)
        platforms_table >"$work/content"
        markdown_region "table of platforms (cmake/toolchains)" "$work/content"
        versions_and_limit
        ;;
    node/README.md)
        examples markdown
        versions_and_limit
        ;;
    packaging/README-windows.txt)
        for program in flatsag hangsag; do
            guide_arguments "$program" >"$work/content"
            guide_region "arguments of $program (docs/arguments.txt)" "$work/content"
        done
        guide_examples
        ;;
    web/programs.mjs)
        for program in flatsag hangsag; do
            javascript_arguments "$program" >"$work/content"
            javascript_region "arguments of $program (docs/arguments.txt)" "$work/content"
        done
        ;;
    tests/argument_lists.txt)
        limit_runs
        ;;
    man/*.1.in)
        program=$(basename "$doc" .1.in)
        examples roff
        mapfile -t formats < <(output_formats "$program")
        [ "${#formats[@]}" -gt 0 ] || stop "README.md states no printf format after <!-- output format of $program -->"
        for i in "${!formats[@]}"; do
            { echo .EX; roff_text <<<"${formats[i]}"; echo .EE; } >"$work/content"
            roff_region "format $((i + 1)) of $program's output (README.md)" "$work/content"
        done
        ! grep -qF ".\\\" begin generated: format $((${#formats[@]} + 1)) of $program's output" "$work/text" ||
            stop "$doc has a region for format $((${#formats[@]} + 1)) of $program's output, which README.md does not state"
        ;;
    esac
    mkdir -p "$(dirname "$out_dir/$doc")"
    if [ "$(cd "$out_dir" && pwd -P)" != "$(cd "$source_dir" && pwd -P)" ]; then
        cp "$work/text" "$out_dir/$doc"
    elif ! cmp -s "$work/text" "$source_dir/$doc"; then
        cp "$work/text" "$source_dir/$doc"
        echo "wrote $doc"
    fi
done
