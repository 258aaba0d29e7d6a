#!/usr/bin/env bash
# Runs the examples a document shows, read from the document itself, with
# the programs of BINDIR first on PATH, in a scratch folder WORK:
#
# - every "$ command" an example block shows, whose standard output must be
#   exactly the lines shown after it, with nothing on standard error and
#   exit status 0; a command goes on over the next lines while it is not yet
#   complete shell;
# - in a README (a .md file), every "```sh" block marked id=ID (see
#   doc_blocks.awk), run as a script, which must print nothing and exit 0;
#   with --required there must be one.
#
# Where an example writes a plot (an .svg file), the plot must hold one
# point for every element of the array plotted, and one in its legend.
# Examples that need gnuplot are left out, with a note, where it is missing.
# A man page may be compressed with gzip.
#
#   run_doc_examples.sh DOC BINDIR WORK [ID [--required]]
#
# With --planted, it checks that it finds, in copies of the README and of a
# man page in WORK, an example's output changed, an example that writes to
# standard error, a document with no example, and a block required but not
# there.
#
#   run_doc_examples.sh --planted README MAN_PAGE BINDIR WORK
set -uo pipefail
if [ "$1" = --planted ]; then
    readme=$2 page=$3 bindir=$4 work=$5
    rm -rf "$work"
    mkdir -p "$work"
    failures=0
    # expect NAME DOC SAYS [ID [--required]]: the examples of DOC must fail,
    # saying SAYS.
    expect() {
        local name=$1 doc=$2 says=$3 report status
        shift 3
        report=$(bash "$0" "$doc" "$bindir" "$work/run" "$@" 2>&1)
        status=$?
        if [ "$status" -eq 0 ] || [[ $report != *"$says"* ]]; then
            echo "FAILED: planted $name: the examples gave status $status and said:"
            printf '%s\n' "$report" | sed 's/^/    /'
            echo "  expected a failure saying: $says"
            failures=$((failures + 1))
        else
            echo "planted $name: found"
        fi
    }
    # The first output line of the first example, one digit changed.
    awk '!done && /^\$ (flatsag|hangsag) / { command = 1; print; next }
         command && !done { sub(/[0-9]/, "9"); done = 1 } { print }' "$readme" >"$work/changed.md"
    expect "an output changed" "$work/changed.md" "expected:"
    awk '!done && /^\$ flatsag / { sub(/$/, "; echo noise >\\&2"); done = 1 } { print }' "$readme" >"$work/to-stderr.md"
    expect "an example writing to standard error" "$work/to-stderr.md" "noise >&2"$'\n'"exit status 0, printed:"
    sed 's/^\$ /% /' "$readme" >"$work/none.md"
    expect "no example" "$work/none.md" "none.md: 0 examples run"
    expect "a block required but not there" "$readme" "no shell block is marked id=no-such-block" \
        no-such-block --required
    awk '!done && /^\$ (flatsag|hangsag) / { command = 1; print; next }
         command && !done { sub(/[0-9]/, "9"); done = 1 } { print }' "$page" >"$work/changed.1"
    expect "a man page's output changed" "$work/changed.1" "expected:"
    [ "$failures" -eq 0 ]
    exit
fi
doc=$1 bindir=$(cd "$2" && pwd) work=$3 id=${4:-} required=${5:-}
rm -rf "$work"
mkdir -p "$work"
have_gnuplot=$(command -v gnuplot >/dev/null && echo yes || echo no)

# The document's example blocks as a stream of records: "B" starts a block,
# "$ text" is a command line, "S text" a script line, "O text" a line shown
# as output.
extract() {
    case $doc in
    *.md)
        awk -v id="$id" '
            /^```/ {
                if (block) { block = 0; next }
                block = 1; first = 1
                script = (id != "" && index(" " $0 " ", " id=" id " ") > 0 && $0 ~ /^```sh /)
                if (script) print "B"
                next
            }
            block && first { first = 0; if (!script && /^\$ /) { sample = 1; print "B" } else if (!script) sample = 0 }
            block && script { print "S " $0; next }
            block && sample { print (/^\$ / ? $0 : "O " $0) }
        ' "$doc"
        ;;
    *)
        # A man page: its .EX blocks whose first line is a command, "$ ...",
        # with roff's escapes undone.
        { if [[ $doc == *.gz ]]; then gzip -dc "$doc"; else cat "$doc"; fi; } | awk '
            /^\.EX$/ { block = 1; first = 1; next }
            /^\.EE$/ { block = 0; next }
            block && first { first = 0; block = /^\$ /; if (block) print "B" }
            block {
                gsub(/\\-/, "-"); gsub(/\\\(aq/, "\047"); gsub(/\\\(dq/, "\""); gsub(/\\e/, "\\")
                print (/^\$ / ? $0 : "O " $0)
            }
        '
        ;;
    esac
}

failures=0 ran=0 skipped=0 scripts=0
fail() {
    echo "$doc: $*"
    failures=$((failures + 1))
}

# Checks each plot an example wrote against the element count of the last
# flatsag or hangsag command run so far; a gnuplot command must write one.
count=""
check_plots() {
    local text=$1 plot points plots=0 counted
    counted=$(grep -o -E '(flatsag|hangsag) +[0-9]+' <<<"$text" | tail -n 1 | awk '{ print $2 }')
    count=${counted:-$count}
    for plot in "$work"/*.svg; do
        [ -e "$plot" ] || continue
        # Points of the first curve: from its group to the next one, or the end.
        points=$(awk '/<g id="gnuplot_plot_1"/ { on = 1 } /<g id="gnuplot_plot_2"/ { on = 0 }
                      on && /<use / { n++ } END { print n + 0 }' "$plot")
        if [ -z "$count" ] || [ "$points" -ne $((count + 1)) ]; then
            fail "$(basename "$plot") holds $points points, expected ${count:-?} elements and a legend"
        fi
        rm -f "$plot"
        plots=$((plots + 1))
    done
    if [[ $text == *gnuplot* ]] && [ "$plots" -eq 0 ]; then
        fail "$text"$'\n'"wrote no plot (.svg) that can be opened"
    fi
}

# Runs one command or script and checks what it did.
run() {
    local text=$1 expected=$2 status
    if [[ $text == *gnuplot* && $have_gnuplot == no ]]; then
        skipped=$((skipped + 1))
        return
    fi
    ran=$((ran + 1))
    (cd "$work" && PATH="$bindir:$PATH" bash -c "$text" >"$work/.out" 2>"$work/.err")
    status=$?
    if [ "$status" -ne 0 ] || [ -s "$work/.err" ] || [ "$(cat "$work/.out"; echo .)" != "$expected." ]; then
        fail "$text"$'\n'"exit status $status, printed:"$'\n'"$(cat "$work/.out" "$work/.err")"$'\n'"expected:"$'\n'"$expected"
    fi
    check_plots "$text"
}

command="" expected="" script="" 
flush() {
    if [ -n "$command" ]; then
        run "$command" "$expected"
    elif [ -n "$script" ]; then
        scripts=$((scripts + 1))
        run "$script" ""
    fi
    command="" expected="" script=""
}
while IFS= read -r record; do
    kind=${record:0:1} line=${record:2}
    case $kind in
    B) flush ;;
    S) script+="$line"$'\n' ;;
    \$)
        flush
        command=$line
        ;;
    O)
        # A line after an incomplete command carries the command on.
        if [ -n "$command" ] && [ -z "$expected" ] && ! bash -n -c "$command" 2>/dev/null; then
            command+=$'\n'"$line"
        else
            expected+="$line"$'\n'
        fi
        ;;
    esac
done < <(extract)
flush
[ "$required" != --required ] || [ "$scripts" -gt 0 ] || fail "no shell block is marked id=$id"

note=""
[ "$skipped" -eq 0 ] || note=" ($skipped that need gnuplot left out: it is not installed)"
echo "$doc: $ran examples run, $failures failed$note"
[ "$ran" -gt 0 ] && [ "$failures" -eq 0 ]
