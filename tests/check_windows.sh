#!/usr/bin/env bash
# Builds flatsag.exe and hangsag.exe for 64-bit Windows with mingw-w64
# (cmake/toolchains/win64.cmake), with their release zip, twice in two
# folders side by side, and checks:
#
# - the two builds give the same bytes: the programs and the zip;
# - each program imports only Windows' own DLLs (KERNEL32 and the C runtime,
#   and ADVAPI32, whose random numbers seed the stack protector), and carries
#   the manifest that makes its arguments arrive as UTF-8;
# - the zip holds exactly the release files under one folder;
# - run under Wine, the programs from the zip print the native programs'
#   bytes and exit status on every argument list of LISTS (compare_runs.sh),
#   and run every example of the documents DOC... as shown
#   (run_doc_examples.sh; a README's examples with its blocks marked id=ID);
# - the reader's unit tests (read_arguments_test.cpp), built for Windows with
#   GoogleTest from its source tree GOOGLETEST and run under Wine, pass:
#   there the C runtime's strtod, not glibc's, meets readReal's rules;
# - what differs on Windows by nature: a turn of mingw-w64's faithful limit
#   (cli/turn_sine_cosine.h) or more is refused, and a pipe whose reader has gone gives
#   exit status 1. ANGLE_LIMIT prints the bearing at that limit and the one
#   just below it, which LISTS must hold, since Linux prints it as Windows
#   must.
#
# Wine runs with a fresh prefix in WORK, WINEDEBUG=-all, its menu builder
# turned off, and standard input from /dev/null, its server started once and
# stopped at the end. Prints a summary, into WORK/summary.txt too, and fails
# on any difference.
#
#   check_windows.sh SOURCE_DIR WORK LISTS FLATSAG HANGSAG GENERATOR WINE WINESERVER OBJDUMP
#                    ANGLE_LIMIT VERSION GOOGLETEST ID DOC...
set -uo pipefail
source_dir=$1 work=$2 lists=$3 native_flatsag=$4 native_hangsag=$5 generator=$6
wine=$7 wineserver=$8 objdump=$9 angle_limit=${10} version=${11} googletest=${12} id=${13}
shift 13
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work"
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
# The element limit, from the native flatsag: a run below goes up to it.
# shellcheck source=tests/element_limit.sh
. "$here/element_limit.sh"
max_elem=$(element_limit "$native_flatsag") || { echo "FAILED: the native flatsag tells no element limit"; exit 1; }

# The reader's unit tests, built beside the two builds below. GoogleTest
# needs one header more with mingw-w64's win32 threads, which
# gtest_win32_threads.cmake has every file include; and it is linked
# statically, as the programs are, to need no DLL of mingw-w64's, with the
# Release flags, which CMake's own checks of the compiler leave out.
unit_tests=$work/unit-tests
mkdir -p "$unit_tests"
(cmake -S "$source_dir" -B "$unit_tests" -G "$generator" --toolchain "$source_dir/cmake/toolchains/win64.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DSAG_GOOGLETEST_SOURCE="$googletest" \
    -DCMAKE_GTEST_DISCOVER_TESTS_DISCOVERY_MODE=PRE_TEST \
    -DCMAKE_PROJECT_INCLUDE="$here/gtest_win32_threads.cmake" \
    -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-static &&
    cmake --build "$unit_tests" --target read_arguments_test) >"$unit_tests.log" 2>&1 &
unit_tests_build=$!

# The two builds, side by side.
# shellcheck source=tests/build_twice.sh
. "$here/build_twice.sh"
build_twice Windows "$source_dir" "$work" "$generator" win64 -DBUILD_TESTING=OFF -- package

name=sagtools-$version-win64
same_bytes bin/flatsag.exe bin/hangsag.exe "$name.zip"

# Imports and manifest, of the programs as built and as released.
mkdir -p "$work/release"
(cd "$work/release" && cmake -E tar xf "$work/first/$name.zip") || fail "$name.zip does not unpack"
for program in flatsag hangsag; do
    for exe in "$work/first/bin/$program.exe" "$work/release/$name/$program.exe"; do
        imports=$("$objdump" -p "$exe" | sed -n 's/^\tDLL Name: //p' | tr '[:upper:]' '[:lower:]' | sort | tr '\n' ' ')
        [ "$imports" = "advapi32.dll kernel32.dll msvcrt.dll " ] ||
            fail "$exe imports $imports, not just advapi32.dll kernel32.dll msvcrt.dll"
        grep -aq '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>' "$exe" ||
            fail "$exe carries no UTF-8 code page manifest"
    done
done

# The zip: one folder, the programs, their man pages as plain text, the
# guide for Windows as its README, and the README of the source, the licence
# and the changelog as they stand.
zipped=(CHANGELOG.md LICENSE README.md README.txt flatsag.exe flatsag.txt hangsag.exe hangsag.txt)
listed=$(cmake -E tar tf "$work/first/$name.zip" | sort | tr '\n' ' ')
expected=""
for file in "${zipped[@]}"; do
    expected+="$name/$file "
done
[ "$listed" = "$expected" ] || fail "$name.zip holds $listed, expected $expected"
for file in CHANGELOG.md LICENSE README.md; do
    cmp -s "$work/release/$name/$file" "$source_dir/$file" || fail "$name.zip: $file is not the source tree's"
done
guide=$work/release/$name/README.txt
# The guide's lines that mark what the docs target writes are left out.
sed -e "s/@PROJECT_VERSION@/$version/g" -e "s/@SAG_MAX_ELEM@/$max_elem/g" -e '/^\[begin generated: .*\]$/d' -e '/^\[end generated\]$/d' \
    "$source_dir/packaging/README-windows.txt" | cmp -s - "$guide" ||
    fail "$name.zip: README.txt is not packaging/README-windows.txt for $version, without its marks"
# The guide names no file the zip lacks, but those its own commands write.
while read -r file; do
    if [[ " ${zipped[*]} $name.zip " != *" $file "* ]] && ! grep -qE "(> *|output ')$file" "$guide"; then
        fail "README.txt names $file, which $name.zip does not hold"
    fi
done < <(grep -oE '[A-Za-z0-9_.-]+\.(exe|txt|md|html|svg|dat|zip)\b' "$guide" | sort -u)
for page in flatsag hangsag; do
    text=$work/release/$name/$page.txt
    if LC_ALL=C grep -q $'[^\t -~]' "$text" || ! head -n 1 "$text" | grep -q "^${page^^}(1)"; then
        fail "$name.zip: $page.txt is not $page(1) in plain ASCII text"
    fi
    # It names the README beside it, in whatever lines groff fills.
    tr -s ' \n' '  ' <"$text" | grep -qF "README.md, in the folder of this manual" ||
        fail "$name.zip: $page.txt does not say that the README is README.md, in its folder"
done

# Wine, for the rest: a fresh prefix, its server kept running until the end.
# Its menu builder, which writes menu entries into the user's home, is off.
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d \
    WINE=$wine RERUNS=$work/reruns.txt
: >"$RERUNS"
mkdir -p "$WINEPREFIX"
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null' EXIT
"$wine" wineboot -i >/dev/null 2>&1 </dev/null
flatsag=$work/release/$name/flatsag.exe hangsag=$work/release/$name/hangsag.exe

# A list Windows refuses by nature has no place in LISTS.
bash "$here/check_windows_refusals.sh" "$lists" "$angle_limit" "$native_flatsag" "$native_hangsag" ||
    fail "$lists holds lists that Windows refuses by nature"
if ! bash "$here/compare_runs.sh" --names native Windows --jobs 4 "$lists" "$native_flatsag" "$native_hangsag" \
        "$flatsag" "$hangsag" \
        bash "$here/wine_run.sh" >"$work/differences"; then
    fail "the programs under Wine print otherwise:"
    head -n 40 "$work/differences"
fi
compared=$(tail -n 1 "$work/differences")

# The documents' examples, with flatsag and hangsag on the PATH running the
# Windows programs.
mkdir -p "$work/programs"
for program in flatsag hangsag; do
    exe=$work/release/$name/$program.exe
    printf '#!/bin/sh\nexec bash "%s" "%s" "$@"\n' "$here/wine_run.sh" "$exe" >"$work/programs/$program"
    chmod +x "$work/programs/$program"
done
examples=""
for doc in "$@"; do
    report=$(bash "$here/run_doc_examples.sh" "$doc" "$work/programs" "$work/examples" "$id" 2>&1)
    status=$?
    examples+="$(basename "$doc") ${report##*: }; "
    [ "$status" -eq 0 ] || fail "the examples of $doc under Wine:"$'\n'"$report"
done

# The guide's own examples, in the unpacked folder: each command a prompt
# shows, run by Wine's Command Prompt, must print the lines shown under it.
# PowerShell is not there, so a PowerShell prompt's command is run as
# Command Prompt runs it; a gnuplot command is run by this machine's gnuplot,
# on the file the Windows program wrote. A file a command writes must hold
# the native program's bytes.
guide_ran=0
through_cmd='^cmd /c "(.*)"$'
writes_a_file='^(flatsag|hangsag)\.exe ([^>]*) > ([^ ]+)$'
prompt='^    (PS )?C:\\[^>]*> (.*)$'
run_guide_command() {
    local command=$1 expected=$2 status program args
    command=${command#.\\}
    if [[ $command =~ $through_cmd ]]; then
        command=${BASH_REMATCH[1]}
    fi
    case $command in
    cd\ *) return ;;
    gnuplot\ *)
        command -v gnuplot >/dev/null || return
        (cd "$work/release/$name" && bash -c "$command") >"$work/out" 2>"$work/err"
        status=$?
        ;;
    *)
        (cd "$work/release/$name" && bash "$here/wine_run.sh" cmd /c "$command") >"$work/out" 2>"$work/err"
        status=$?
        ;;
    esac
    guide_ran=$((guide_ran + 1))
    if [ -s "$work/err" ] || { [ -n "$expected" ] && [ "$(cat "$work/out")" != "$expected" ]; } ||
        { [ -z "$expected" ] && { [ "$status" -ne 0 ] || [ -s "$work/out" ]; }; }; then
        fail "README.txt: $command: exit status $status, printed:"$'\n'"$(cat "$work/out" "$work/err")"$'\n'"expected:"$'\n'"$expected"
    fi
    if [[ $command =~ $writes_a_file ]]; then
        program=${BASH_REMATCH[1]}
        read -r -a args <<<"${BASH_REMATCH[2]}"
        if [ "$program" = flatsag ]; then
            "$native_flatsag" "${args[@]}" >"$work/expected"
        else
            "$native_hangsag" "${args[@]}" >"$work/expected"
        fi
        cmp -s "$work/expected" "$work/release/$name/${BASH_REMATCH[3]}" ||
            fail "README.txt: $command wrote other bytes than the native $program prints"
    fi
}
command="" expected=""
while IFS= read -r line; do
    if [[ $line =~ $prompt ]]; then
        next=${BASH_REMATCH[2]}
        [ -z "$command" ] || run_guide_command "$command" "$expected"
        command=$next expected=""
    elif [ -n "$command" ] && [[ $line == "    "* ]]; then
        expected+="${expected:+$'\n'}${line:4}"
    else
        [ -z "$command" ] || run_guide_command "$command" "$expected"
        command="" expected=""
    fi
done <"$guide"
[ -z "$command" ] || run_guide_command "$command" "$expected"
rm -f "$work/release/$name/positions.txt" "$work/release/$name/positions.svg"
examples+="README.txt $guide_ran commands run; "

# What differs by nature. mingw-w64's sin and cos lose accuracy from the
# limit of cli/turn_sine_cosine.h on: from there the turn is refused where Linux prints
# numbers; just below it, Windows prints what Linux prints.
expect() {
    local want=$1 want_status=$2 status
    shift 2
    bash "$here/wine_run.sh" "$@" >"$work/out" 2>"$work/err"
    status=$?
    if [ "$(cat "$work/out"; echo .)" != "$want." ] || [ "$status" -ne "$want_status" ] ||
        [ -s "$work/err" ]; then
        fail "$(basename "$1") ${*:2}: exit status $status, printed \"$(cat "$work/out" "$work/err")\"," \
             "expected \"$want\" and status $want_status"
    fi
}
nl=$'\n'
# The message of a refused turn is the programs' own for an argument out of
# range, as the native programs print it for a NaN.
flatsag_out_of_range=$("$native_flatsag" 3 nan 50 10 0 2; echo .) flatsag_out_of_range=${flatsag_out_of_range%.}
hangsag_out_of_range=$("$native_hangsag" 3 nan 10 0 2; echo .) hangsag_out_of_range=${hangsag_out_of_range%.}
read -r limit below < <("$angle_limit")
if ! grep -qE "^flatsag ([^ ]+ ){4}$below " "$lists" || ! grep -qE "^hangsag ([^ ]+ ){3}-$below " "$lists"; then
    fail "$lists lacks a flatsag bearing $below or a hangsag tilt -$below, the turns just below the limit"
fi
expect "$flatsag_out_of_range" 1 "$flatsag" 2 0 0 1 "$limit" 0
expect "$flatsag_out_of_range" 1 "$flatsag" 2 0 0 1 "-$limit" 0
expect "$hangsag_out_of_range" 1 "$hangsag" 2 0 1 "$limit" 0
expect "$flatsag_out_of_range" 1 "$flatsag" 3 0 0 1 1e30 0
# With no elements there is nothing to turn.
expect " 0$nl" 0 "$flatsag" 0 0 0 1 1e30 0

# The reader's unit tests, under Wine.
unit_report="no reader's unit tests"
if ! wait "$unit_tests_build"; then
    fail "the reader's unit tests do not build for Windows:"$'\n'"$(tail -n 30 "$unit_tests.log")"
elif ! bash "$here/wine_run.sh" "$unit_tests/bin/read_arguments_test.exe" >"$work/unit-tests.txt" 2>&1; then
    fail "the reader's unit tests fail under Wine:"$'\n'"$(tr -d '\r' <"$work/unit-tests.txt" |
        grep -E '^\[  FAILED|Failure|Expected|Which is|Value of' | head -n 40)"
else
    unit_report=$(tr -d '\r' <"$work/unit-tests.txt" | sed -n 's/^\[  PASSED  \] \(.*\)\.$/the reader'"'"'s \1 pass/p')
fi

# There is no SIGPIPE: writing to a pipe whose reader has gone fails, and the
# program exits 1, with nothing on standard error. The reader, true, is gone
# long before Wine has started the program, which writes the most it can,
# the list of as many elements as it lays out.
"$wine" "$flatsag" "$max_elem" 0 213 7.89125 34.5 15 2>"$work/err" </dev/null | true
status=${PIPESTATUS[0]}
if [ "$status" -ne 1 ] || [ -s "$work/err" ]; then
    fail "flatsag.exe to a pipe whose reader has gone: exit status $status, expected 1"
fi

reruns=$(wc -l <"$RERUNS")
{
    echo "Windows (x86_64-w64-mingw32) under Wine: $compared as natively" \
         "($reruns runs started again after Wine failed to start them)"
    echo "Windows: the documents' examples: ${examples%; }"
    echo "Windows: $unit_report"
    [ "$failures" -eq 0 ] && echo "Windows: the same programs and zip from two builds, only" \
        "Windows' own DLLs imported, the UTF-8 manifest, the release files in the zip"
} | tee "$work/summary.txt"
[ "$failures" -eq 0 ]
