#!/bin/bash
# The uninstall removes what cmake --install wrote and nothing else, whatever
# bytes the prefix or the DESTDIR hold and whatever happens between the
# install and the uninstall:
#
#   check_uninstall.sh CMAKE BUILD_DIR WORK UNINSTALL EXCHANGE BINDIR MANDIR DOCDIR SUFFIX
#
# UNINSTALL is the uninstall program (what the uninstall target runs on the
# build folder's record), EXCHANGE the test's program that swaps two names
# in a loop. Each prefix or stage of the table below is installed from
# BUILD_DIR into a folder of its own under WORK, next to two files of the
# user's own (a and b, what a list split or a glob would reach); the user
# adds files of their own into the install's folders, and the uninstall
# must leave exactly those and take every installed file away. Or the
# install is refused, with nothing written. Then the cases of what happens
# in between: a folder or a file of the install made a link, a file written
# over, a FIFO in a file's place, a link on the way to the prefix that leads
# elsewhere now, a prefix through a missing folder, a '.' or a '..', two
# installs, an install that fails halfway, one over a file written over
# with its time stamp kept, an absolute folder, an uninstall without the
# rights, a folder swapped with a link while the uninstall runs, and a
# missing or unreadable record. A run that passes takes away what it made,
# file by file; one that fails leaves its folder under WORK to look at.
set -euo pipefail
cmake=$1 build=$2 base=$3 uninstaller=$4 exchange=$5 bindir=$6 mandir=$7 docdir=$8 suffix=${9-}
build=$(cd "$build" && pwd)
record=$build/install_record.txt
mkdir -p "$base"
work=$(mktemp -d "$base/run.XXXXXX")
# A record already in the build folder (the package check's, say) is put
# aside while the cases run, and back afterwards.
saved=$work/record-before
[ ! -e "$record" ] || mv -- "$record" "$saved"
swapper=""
finish() {
    [ -z "$swapper" ] || kill "$swapper" 2>/dev/null || true
    [ ! -e "$saved" ] || mv -f -- "$saved" "$record"
}
trap finish EXIT

fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

# The files of the documentation folder, and every file installed.
docs=("README.md$suffix" "changelog$suffix" copyright)
installed=("$bindir/flatsag" "$bindir/hangsag" "$mandir/man1/flatsag.1$suffix"
    "$mandir/man1/hangsag.1$suffix" "${docs[@]/#/$docdir/}")

# What a folder holds, every path under it, NUL-terminated and sorted.
holds() {
    (cd "$1" && find . -mindepth 1 -print0 | sort -z)
}
# Every folder on the way to each path given, and the path.
with_folders() {
    local path
    for path in "$@"; do
        while [ "$path" != . ]; do
            printf './%s\0' "$path"
            # dirname, keeping a trailing newline of the folder's name
            path=$(dirname -- "$path"; printf x)
            path=${path%$'\nx'}
        done
    done | sort -zu
}
# FOLDER must hold exactly the paths given after it, and the folders on
# their way.
expect_holds() {
    local folder=$1 what=$2
    shift 2
    if ! cmp -s <(holds "$folder") <(with_folders "$@"); then
        printf 'FAIL: %s; %q holds:\n' "$what" "$folder" >&2
        holds "$folder" | xargs -0 -r printf '  %q\n' >&2
        printf 'and should hold:\n' >&2
        with_folders "$@" | xargs -0 -r printf '  %q\n' >&2
        exit 1
    fi
}
# The output must say TEXT, whole, on a line of its own.
expect_said() {
    grep -qxF -- "$1" <<<"$out" || fail "$2: the output does not say \"$1\": $out"
}

# cmake --install in the folder HERE, with DESTDIR set if a stage is given;
# its output in $out.
install() {
    local prefix=$1 stage=$2 here=$3
    if [ -n "$stage" ]; then
        out=$(cd "$here" && DESTDIR=$stage "$cmake" --install "$build" --prefix "$prefix" 2>&1)
    else
        out=$(cd "$here" && env -u DESTDIR "$cmake" --install "$build" --prefix "$prefix" 2>&1)
    fi
}
# The uninstall on the build folder's record, as the uninstall target runs
# it; a FIFO or a loop must not keep it from ending.
uninstall() {
    out=$(timeout 60 "$uninstaller" "$record" 2>&1)
}

# The table: a name for the case, the prefix, and the stage (DESTDIR) or
# nothing, in the case's own folder (given so, relative to it, where it
# begins with ./); whether the install is refused.
cases=(
    "brackets|tools [v1]||installed"
    "stage with brackets|/usr/local|stage[x]|installed"
    "a lone [|[tools||installed"
    "a lone ]|tools]||installed"
    "star|*||installed"
    "question mark|?||installed"
    "list separator|a;b||refused"
    "stage with a list separator|/usr/local|a;b|refused"
    "space|my tools||installed"
    "newline|my"$'\n'"tools||installed"
    "backslash|my\\tools||refused"
    "relative prefix|./tools||refused"
    "relative stage|/usr/local|./stage|refused"
    "prefix that climbs out of the stage|/../outside|stage|refused"
    "prefix that is the stage's parent|/..|stage|refused"
    "non-UTF-8 byte|caf"$'\xe9'"||installed"
    "stage with a non-UTF-8 byte and a newline|/opt/caf"$'\xe9'"|st"$'\n'"age||installed"
)
n=0
for entry in "${cases[@]}"; do
    # By hand, not with read, which stops at a newline.
    name=${entry%%|*} rest=${entry#*|}
    prefix=${rest%%|*} rest=${rest#*|}
    stage=${rest%%|*} outcome=${rest#*|}
    n=$((n + 1))
    here=$work/case$n
    mkdir "$here"
    echo "the user's a" >"$here/a"
    echo "the user's b" >"$here/b"
    if [ -n "$stage" ]; then
        root=$stage$prefix
        [ "${stage#./}" != "$stage" ] || stage=$here/$stage
        prefix_path=$prefix
    else
        root=$prefix
        prefix_path=$prefix
        [ "${prefix#./}" != "$prefix" ] || prefix_path=$here/$prefix
    fi
    if install "$prefix_path" "$stage" "$here"; then status=0; else status=$?; fi
    if [ "$outcome" = refused ]; then
        [ "$status" != 0 ] || fail "$name: the install was not refused"
        grep -q "Refusing to install" <<<"$out" || fail "$name: the refusal says: $out"
        expect_holds "$here" "$name: the refused install wrote" a b
        [ "$(cat "$here/a")" = "the user's a" ] || fail "$name: a changed"
        [ ! -e "$record" ] || fail "$name: the refused install wrote a record"
        rm -- "$here/a" "$here/b"
        rmdir -- "$here"
        continue
    fi
    [ "$status" = 0 ] || fail "$name: the install failed: $out"
    files=()
    for file in "${installed[@]}"; do files+=("$root/$file"); done
    expect_holds "$here" "$name: installed" a b "${files[@]}"
    echo "the user's script" >"$here/$root/$bindir/my-script"
    echo "the user's notes" >"$here/$root/$docdir/my-notes"
    mine=("$root/$bindir/my-script" "$root/$docdir/my-notes")
    # The first case goes through the uninstall target itself.
    if [ "$n" = 1 ]; then
        out=$("$cmake" --build "$build" --target uninstall 2>&1) ||
            fail "$name: the uninstall target failed: $out"
    else
        uninstall || fail "$name: the uninstall failed: $out"
    fi
    expect_holds "$here" "$name: uninstalled" a b "${mine[@]}"
    [ "$(cat "$here/$root/$bindir/my-script")" = "the user's script" ] ||
        fail "$name: the user's script changed"
    # The folders the install made stay while they hold the user's files,
    # and the record with them; uninstalling again removes nothing.
    uninstall || fail "$name: the second uninstall failed: $out"
    grep -q "Nothing to uninstall" <<<"$out" || fail "$name: the second uninstall says: $out"
    expect_holds "$here" "$name: uninstalled twice" a b "${mine[@]}"
    # Once they are empty, the next uninstall takes the folders the install
    # made away, the stage too, and the record with them.
    rm -- "$here/${mine[0]}" "$here/${mine[1]}"
    uninstall || fail "$name: the third uninstall failed: $out"
    expect_holds "$here" "$name: uninstalled, the user's files gone" a b
    [ ! -e "$record" ] || fail "$name: the record stays after everything is gone"
    [ "$(cat "$here/a")" = "the user's a" ] || fail "$name: a changed"
    rm -- "$here/a" "$here/b"
    rmdir -- "$here"
done

# A folder the install made, replaced by a link to a folder of the user's
# own holding files by the installed names, and an installed file replaced by
# a link to a file of the user's: the uninstall removes the link to the
# file, neither the link to the folder nor anything it leads to, and says
# so.
here=$work/links
mkdir "$here"
install "$here/prefix" "" "$here" || fail "the install for the links failed: $out"
mkdir "$here/mine"
for file in "${docs[@]}" my-notes; do
    echo "the user's $file" >"$here/mine/$file"
    rm -f -- "$here/prefix/$docdir/$file"
done
rmdir -- "$here/prefix/$docdir"
ln -s -- "$here/mine" "$here/prefix/$docdir"
echo "the user's tool" >"$here/mine-tool"
rm -- "$here/prefix/$bindir/flatsag"
ln -s -- "$here/mine-tool" "$here/prefix/$bindir/flatsag"
if uninstall; then fail "the uninstall that left a link did not say so by its status: $out"; fi
expect_said "Leaving $here/prefix/$docdir alone: the install made it a folder, and it is a link now" \
    "the uninstall past a folder made a link"
expect_said "Leaving $here/prefix/$docdir/copyright alone: its folder $here/prefix/$docdir is a link now" \
    "the uninstall past a folder made a link"
expect_holds "$here" "uninstalled, with links" "prefix/$docdir" mine-tool \
    "${docs[@]/#/mine/}" mine/my-notes
[ -L "$here/prefix/$docdir" ] || fail "the link to the user's folder is gone"
for file in "${docs[@]}" my-notes; do
    [ "$(cat "$here/mine/$file")" = "the user's $file" ] || fail "the user's $file changed"
done
[ -e "$record" ] || fail "the record is gone while the link is left"
rm -- "$here/prefix/$docdir"
uninstall || fail "the uninstall after the link went failed: $out"
expect_holds "$here" "uninstalled, the link gone" mine-tool \
    "${docs[@]/#/mine/}" mine/my-notes
rm -- "$here/mine-tool" "${docs[@]/#/$here/mine/}" "$here/mine/my-notes"
rmdir -- "$here/mine" "$here"

# An installed file that the user has written over with a file of their
# own, and one replaced by a FIFO, which must not be opened (reading it
# would wait for a writer for ever): the uninstall leaves both, says so
# and fails, until they are gone.
here=$work/written-over
mkdir "$here"
install "$here/prefix" "" "$here" || fail "the install to write over failed: $out"
echo "the user's own copyright" >"$here/prefix/$docdir/copyright"
rm -- "$here/prefix/$bindir/hangsag"
mkfifo -- "$here/prefix/$bindir/hangsag"
if uninstall; then fail "the uninstall that left a file written over succeeded: $out"; fi
expect_said "Leaving $here/prefix/$docdir/copyright alone: it holds other bytes than the install wrote there" \
    "the uninstall past a file written over"
expect_said "Leaving $here/prefix/$bindir/hangsag alone: the install wrote a file there, and it is a FIFO now" \
    "the uninstall past a FIFO"
expect_holds "$here" "uninstalled, with a file written over and a FIFO" \
    "prefix/$docdir/copyright" "prefix/$bindir/hangsag"
[ "$(cat "$here/prefix/$docdir/copyright")" = "the user's own copyright" ] ||
    fail "the user's copyright changed"
[ -p "$here/prefix/$bindir/hangsag" ] || fail "the FIFO is gone"
rm -- "$here/prefix/$docdir/copyright" "$here/prefix/$bindir/hangsag"
uninstall || fail "the uninstall after the file written over went failed: $out"
expect_holds "$here" "uninstalled, the file written over gone"
[ ! -e "$record" ] || fail "the record stays after the file written over is gone"
rmdir -- "$here"

# A file written over with its time stamp kept, which CMake would skip as
# up to date: a second install writes it all the same, so that what the
# record holds is what an install wrote; written over again so, the
# uninstall leaves it.
here=$work/up-to-date
mkdir "$here"
install "$here/prefix" "" "$here" || fail "the first install over a kept time stamp failed: $out"
keep_time_writing() {
    touch -r "$1" "$here/time"
    echo "the user's $2" >"$1"
    touch -r "$here/time" "$1"
    rm -- "$here/time"
}
keep_time_writing "$here/prefix/$bindir/hangsag" hangsag
install "$here/prefix" "" "$here" || fail "the second install over a kept time stamp failed: $out"
! grep -q "Up-to-date" <<<"$out" || fail "the second install skipped a file as up to date: $out"
cmp -s -- "$here/prefix/$bindir/hangsag" "$build/bin/hangsag" ||
    fail "the second install did not write hangsag: $out"
keep_time_writing "$here/prefix/$bindir/hangsag" hangsag
if uninstall; then fail "the uninstall removed a file written over with its time kept: $out"; fi
expect_said "Leaving $here/prefix/$bindir/hangsag alone: it holds other bytes than the install wrote there" \
    "the uninstall past a file written over with its time kept"
expect_holds "$here" "uninstalled, a file written over with its time kept" "prefix/$bindir/hangsag"
rm -- "$here/prefix/$bindir/hangsag"
uninstall || fail "the uninstall after the file written over went failed: $out"
expect_holds "$here" "uninstalled, the file written over with its time kept gone"
rmdir -- "$here"

# A prefix reached through a link, as a home folder may be: the uninstall
# takes everything away. Once the link leads to another folder, holding
# files of the user's own by the installed names, the uninstall still
# takes away what the install wrote, where it wrote it, and nothing of
# the other folder, for it goes through no link.
here=$work/linked
mkdir "$here" "$here/real"
ln -s -- "$here/real" "$here/home"
install "$here/home/.local" "" "$here" || fail "the install through a link failed: $out"
uninstall || fail "the uninstall through a link failed: $out"
expect_holds "$here" "uninstalled through a link" home real
install "$here/home/.local" "" "$here" || fail "the install through a link failed: $out"
mkdir "$here/other"
others=()
for file in "${installed[@]}"; do
    mkdir -p -- "$(dirname -- "$here/other/.local/$file")"
    cp -- "$here/real/.local/$file" "$here/other/.local/$file"
    others+=("other/.local/$file")
done
ln -sfn -- "$here/other" "$here/home"
uninstall || fail "the uninstall through a link that leads elsewhere now failed: $out"
expect_holds "$here" "uninstalled through a link that leads elsewhere now" home real "${others[@]}"
rm -- "$here/home"
for file in "${others[@]}"; do rm -- "$here/$file"; done
find "$here/other" -depth -type d -exec rmdir -- {} +
rmdir -- "$here/real" "$here"

# Installed into two prefixes, one after the other, from this build: one
# uninstall takes both away.
here=$work/twice
mkdir "$here"
install "$here/first" "" "$here" || fail "the first of two installs failed: $out"
install "$here/second" "" "$here" || fail "the second of two installs failed: $out"
uninstall || fail "the uninstall of two installs failed: $out"
expect_holds "$here" "uninstalled two installs"
[ ! -e "$record" ] || fail "the record stays after two installs are gone"
rmdir -- "$here"

# A folder of the install given as an absolute path, as a packager may give
# the man pages' (-DCMAKE_INSTALL_MANDIR=/usr/share/man): the folders the
# install made there go with the uninstall. Here the install's first and
# last steps, around one file installed there, as cmake --install runs them.
here=$work/absolute
mkdir "$here"
echo "a page" >"$here/page.1"
cat >"$here/install.cmake" <<'END'
include("${SCRIPTS}/InstallRecord.cmake")
set(CMAKE_INSTALL_PREFIX "${HERE}/prefix")
string(HEX "${HERE}/elsewhere/man/man1" folder)
sag_install_record_begins("${HERE}/install_record.txt" ${folder})
file(INSTALL "${HERE}/page.1" DESTINATION "${HERE}/elsewhere/man/man1")
sag_install_record_ends()
END
scripts=$(cd "$(dirname -- "$0")/../cmake" && pwd)
out=$(env -u DESTDIR "$cmake" -DSCRIPTS="$scripts" -DHERE="$here" -P "$here/install.cmake" 2>&1) ||
    fail "the install into an absolute folder failed: $out"
out=$("$uninstaller" "$here/install_record.txt" 2>&1) ||
    fail "the uninstall of an absolute folder failed: $out"
expect_holds "$here" "uninstalled an absolute folder" page.1 install.cmake
rm -- "$here/page.1" "$here/install.cmake"
rmdir -- "$here"

# A file(INSTALL) that names its file and then fails to write it, as one
# does on a full disk, after another that wrote its own: what is there
# under the name of the first is still the user's, and stays.
here=$work/unwritten
mkdir -p "$here/prefix/bin"
echo "an installed file" >"$here/a"
echo "the user's b" >"$here/prefix/bin/b"
cat >"$here/install.cmake" <<'END'
include("${SCRIPTS}/InstallRecord.cmake")
set(CMAKE_INSTALL_PREFIX "${HERE}/prefix")
string(HEX "bin" folder)
sag_install_record_begins("${HERE}/install_record.txt" ${folder})
file(INSTALL "${HERE}/a" DESTINATION "${HERE}/prefix/bin")
set(CMAKE_INSTALL_MANIFEST_FILES "${CMAKE_INSTALL_MANIFEST_FILES};${HERE}/prefix/bin/b")
message(FATAL_ERROR "the copy of b failed")
END
if out=$(env -u DESTDIR "$cmake" -DSCRIPTS="$scripts" -DHERE="$here" -P "$here/install.cmake" 2>&1); then
    fail "the install that failed to write a file succeeded: $out"
fi
out=$("$uninstaller" "$here/install_record.txt" 2>&1) ||
    fail "the uninstall of an install that failed to write a file failed: $out"
expect_holds "$here" "uninstalled an install that failed to write a file" a install.cmake prefix/bin/b
[ "$(cat "$here/prefix/bin/b")" = "the user's b" ] || fail "the user's b changed"
rm -- "$here/a" "$here/install.cmake" "$here/prefix/bin/b"
rmdir -- "$here/prefix/bin" "$here/prefix" "$here"

# A prefix that names its folder with a '.' or a '..', as "$PWD/." does:
# the uninstall takes everything away, and succeeds. Through a folder that
# is not there, before a '..', the install makes it, and the folders that
# were there after the '..', of the user's own, stay.
for prefix in tools/. tools/new/.. nothere/../mine; do
    here=$work/dots
    mkdir -p "$here/mine/$bindir"
    echo "the user's file" >"$here/mine/keep"
    install "$here/$prefix" "" "$here" || fail "the install into $prefix failed: $out"
    uninstall || fail "the uninstall of $prefix failed: $out"
    expect_holds "$here" "uninstalled $prefix" "mine/$bindir" mine/keep
    [ ! -e "$record" ] || fail "the record of $prefix stays after everything is gone"
    rm -- "$here/mine/keep"
    find "$here" -depth -type d -exec rmdir -- {} +
done

# An install that fails halfway, here at a file of the user's where the
# man pages' folder would go, after it wrote the programs. The user then
# puts a program of their own in place of one, and makes the folder of the
# documents, which the install never reached: the uninstall takes away the
# other program, and leaves the user's file, program and folder.
here=$work/halfway
mkdir -p -- "$here/prefix/$(dirname -- "$mandir")"
echo "the user's file" >"$here/prefix/$mandir"
if install "$here/prefix" "" "$here"; then fail "the install over a file of the user's succeeded: $out"; fi
[ -f "$here/prefix/$bindir/hangsag" ] || fail "the install failed before it wrote the programs: $out"
echo "the user's hangsag" >"$here/prefix/$bindir/hangsag"
mkdir -p -- "$here/prefix/$docdir"
if uninstall; then fail "the uninstall removed the user's program after a failed install: $out"; fi
expect_holds "$here" "uninstalled an install that failed halfway" "prefix/$mandir" \
    "prefix/$bindir/hangsag" "prefix/$docdir"
[ "$(cat "$here/prefix/$mandir")" = "the user's file" ] || fail "the user's file changed"
rm -- "$here/prefix/$bindir/hangsag"
uninstall || fail "the uninstall after the user's program went failed: $out"
expect_holds "$here" "uninstalled an install that failed halfway" "prefix/$mandir" "prefix/$docdir"
[ ! -e "$record" ] || fail "the record stays after the install that failed halfway is gone"
rm -- "$here/prefix/$mandir"
find "$here" -depth -type d -exec rmdir -- {} +

# An uninstall that cannot remove the installed files, run without the
# rights the install had (here as another user, or with the folder made
# read-only): it says so, fails and keeps the record; with the rights, it
# takes everything away.
here=$work/rights
mkdir "$here"
install "$here/prefix" "" "$here" || fail "the install for the rights failed: $out"
chmod a-w -- "$here/prefix/$bindir"
# A copy of the record, where that user can read it.
chmod a+rx -- "$work" "$here"
cp -- "$record" "$here/"
as_another=()
if [ "$(id -u)" = 0 ]; then
    as_another=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
if [ "$(id -u)" = 0 ] && ! { command -v setpriv >/dev/null &&
        "${as_another[@]}" test -r "$here/install_record.txt" -a -x "$uninstaller"; }; then
    echo "skipped the uninstall without the rights: no setpriv, or no other user reaches $here"
else
    if out=$("${as_another[@]}" "$uninstaller" "$here/install_record.txt" 2>&1); then
        fail "the uninstall without the rights succeeded: $out"
    fi
    grep -qF "Could not remove $here/prefix/$bindir/flatsag: Permission denied" <<<"$out" ||
        fail "the uninstall without the rights says: $out"
    [ -e "$here/install_record.txt" ] || fail "the uninstall without the rights removed the record"
    [ -f "$here/prefix/$bindir/flatsag" ] || fail "flatsag is gone"
fi
rm -- "$here/install_record.txt"
chmod u+w -- "$here/prefix/$bindir"
uninstall || fail "the uninstall with the rights failed: $out"
expect_holds "$here" "uninstalled with the rights"
rmdir -- "$here"

# A folder of the install swapped with a link to a folder of the user's,
# over and over, while the uninstall runs, as someone who can write to the
# prefix could: the user's folder holds the same files by the same names,
# so only the way the uninstall goes down can keep it from them. Whichever
# it finds at each step, it removes nothing of the user's, and never takes
# a link for a folder it lacks the rights to. Twenty rounds, each ended by
# the uninstall, which a timeout bounds.
here=$work/race
mkdir -p "$here/outside" "$here/kept"
rounds=0
while [ "$rounds" -lt 20 ]; do
    install "$here/prefix" "" "$here" || fail "the install for the race failed: $out"
    for file in "${docs[@]}"; do
        cp -- "$here/prefix/$docdir/$file" "$here/outside/$file"
        cp -- "$here/prefix/$docdir/$file" "$here/kept/$file"
    done
    ln -s -- "$here/outside" "$here/swap"
    # Made here, since the swapper, started in the background, may be
    # killed before it has opened its own redirection on a busy machine.
    : >"$here/exchange.err"
    "$exchange" "$here/prefix/$docdir" "$here/swap" 2>>"$here/exchange.err" &
    swapper=$!
    if uninstall; then status=0; else status=$?; fi
    if kill "$swapper" 2>/dev/null; then
        wait "$swapper" 2>/dev/null || true
        swapper=""
    else
        wait "$swapper" && swapped=0 || swapped=$?
        swapper=""
        [ "$swapped" = 2 ] || fail "the names could not be swapped: $(cat "$here/exchange.err")"
        echo "skipped the race: $(cat "$here/exchange.err")"
        rm -- "$here/swap"
        uninstall || fail "the uninstall for the race not run failed: $out"
        break
    fi
    rounds=$((rounds + 1))
    [ "$status" != 124 ] || fail "round $rounds: the uninstall during the race did not end"
    ! grep -q "^Could not" <<<"$out" || fail "round $rounds: the uninstall during the race misreported: $out"
    for file in "${docs[@]}"; do
        cmp -s -- "$here/outside/$file" "$here/kept/$file" ||
            fail "round $rounds: the uninstall removed the user's $file: $out"
    done
    # As it was, the install's folder, or what is left of it, where it was,
    # and the link beside it; then the rest uninstalled.
    [ -L "$here/swap" ] || "$exchange" "$here/prefix/$docdir" "$here/swap" 1
    rm -- "$here/swap" "$here/exchange.err"
    uninstall || fail "the uninstall after round $rounds failed: $out"
    expect_holds "$here" "uninstalled after round $rounds of the race" \
        "${docs[@]/#/outside/}" "${docs[@]/#/kept/}"
done
for file in "${docs[@]}"; do rm -- "$here/outside/$file" "$here/kept/$file"; done
rmdir -- "$here/outside" "$here/kept" "$here"
[ "$rounds" = 0 ] || echo "the race: $rounds rounds, the user's files untouched"

# No record: nothing to do, and said.
[ ! -e "$record" ] || fail "a record is left"
uninstall || fail "the uninstall with no record failed: $out"
grep -q "Nothing to uninstall: no install is recorded" <<<"$out" ||
    fail "the uninstall with no record says: $out"

# A record this uninstall cannot read, such as one naming its paths as they
# are, or one with a file but not what the install wrote in it: it removes
# nothing and says so.
here=$work/unreadable
mkdir "$here"
echo "the user's file" >"$here/file"
hex=$(printf '%s' "$here/file" | od -An -v -tx1 | tr -d ' \n')
for content in "file $here/file" "file $hex" "link $hex"; do
    printf '%s\n' "$content" >"$record"
    uninstall || fail "the uninstall with an unreadable record failed: $out"
    grep -q "cannot read" <<<"$out" || fail "the uninstall with the record \"$content\" says: $out"
    expect_holds "$here" "the unreadable record \"$content\"" file
done
rm -- "$record" "$here/file"
rmdir -- "$here"
finish
trap - EXIT
rmdir -- "$work"
echo "every case passed"
