#!/bin/bash
# The uninstall target removes what cmake --install wrote and nothing else,
# whatever bytes the prefix or the DESTDIR hold:
#
#   check_uninstall.sh CMAKE BUILD_DIR WORK BINDIR MANDIR DOCDIR SUFFIX
#
# Each prefix or stage of the table below is installed from BUILD_DIR into a
# folder of its own under WORK, next to two files of the user's own (a and
# b, what a list split or a glob would reach); the user adds files of their
# own into the install's folders, and the uninstall must leave exactly those
# and take every installed file away. Or the install is refused, with
# nothing written. Then the folder of the install that is now a link, a file
# of the install that is now a link, one the user wrote over, a link on the
# way to the prefix that leads elsewhere now, uninstalling twice, installing
# into two prefixes, a folder given as an absolute path, a prefix ending in
# '.' or '..', an install that fails halfway, an uninstall without the
# rights the install had, and a missing or unreadable record. A run that
# passes takes away what it made, file by file; one that fails leaves its
# folder under WORK to look at.
set -euo pipefail
cmake=$1 build=$2 base=$3 bindir=$4 mandir=$5 docdir=$6 suffix=${7-}
build=$(cd "$build" && pwd)
record=$build/install_record.txt
mkdir -p "$base"
work=$(mktemp -d "$base/run.XXXXXX")
# A record already in the build folder (the package check's, say) is put
# aside while the cases run, and back afterwards.
saved=$work/record-before
[ ! -e "$record" ] || mv -- "$record" "$saved"
restore_record() {
    [ ! -e "$saved" ] || mv -f -- "$saved" "$record"
}
trap restore_record EXIT

fail() {
    printf 'FAIL: %s\n' "$*" >&2
    exit 1
}

installed=("$bindir/flatsag" "$bindir/hangsag" "$mandir/man1/flatsag.1$suffix"
    "$mandir/man1/hangsag.1$suffix" "$docdir/changelog$suffix" "$docdir/copyright")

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
uninstall() {
    out=$("$cmake" --build "$build" --target uninstall 2>&1)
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
    uninstall || fail "$name: the uninstall failed: $out"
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
for file in "changelog$suffix" copyright my-notes; do
    echo "the user's $file" >"$here/mine/$file"
    rm -f -- "$here/prefix/$docdir/$file"
done
rmdir -- "$here/prefix/$docdir"
ln -s -- "$here/mine" "$here/prefix/$docdir"
echo "the user's tool" >"$here/mine-tool"
rm -- "$here/prefix/$bindir/flatsag"
ln -s -- "$here/mine-tool" "$here/prefix/$bindir/flatsag"
if uninstall; then fail "the uninstall that left a link did not say so by its status: $out"; fi
grep -qF "Leaving $here/prefix/$docdir alone: the install made it a folder, and it is a link now" \
    <<<"$out" || fail "the uninstall did not say it left the link: $out"
expect_holds "$here" "uninstalled, with links" "prefix/$docdir" mine-tool \
    "mine/changelog$suffix" mine/copyright mine/my-notes
[ -L "$here/prefix/$docdir" ] || fail "the link to the user's folder is gone"
for file in "changelog$suffix" copyright my-notes; do
    [ "$(cat "$here/mine/$file")" = "the user's $file" ] || fail "the user's $file changed"
done
[ -e "$record" ] || fail "the record is gone while the link is left"
rm -- "$here/prefix/$docdir"
uninstall || fail "the uninstall after the link went failed: $out"
expect_holds "$here" "uninstalled, the link gone" mine-tool \
    "mine/changelog$suffix" mine/copyright mine/my-notes
rm -- "$here/mine-tool" "$here/mine/changelog$suffix" "$here/mine/copyright" "$here/mine/my-notes"
rmdir -- "$here/mine" "$here"

# An installed file that the user has written over with a file of their
# own: the uninstall leaves it, says so and fails, until it is gone.
here=$work/written-over
mkdir "$here"
install "$here/prefix" "" "$here" || fail "the install to write over failed: $out"
echo "the user's own copyright" >"$here/prefix/$docdir/copyright"
if uninstall; then fail "the uninstall that left a file written over succeeded: $out"; fi
grep -qF "Leaving $here/prefix/$docdir/copyright alone: it holds other bytes than the install wrote there" \
    <<<"$out" || fail "the uninstall did not say it left the file written over: $out"
expect_holds "$here" "uninstalled, with a file written over" "prefix/$docdir/copyright"
[ "$(cat "$here/prefix/$docdir/copyright")" = "the user's own copyright" ] ||
    fail "the user's copyright changed"
rm -- "$here/prefix/$docdir/copyright"
uninstall || fail "the uninstall after the file written over went failed: $out"
expect_holds "$here" "uninstalled, the file written over gone"
[ ! -e "$record" ] || fail "the record stays after the file written over is gone"
rmdir -- "$here"

# A prefix reached through a link that was there at the install, as a home
# folder may be: the uninstall goes through it and takes everything away.
# Once the link leads to another folder, holding files of the user's own by
# the installed names, the uninstall goes through it no more, says so and
# fails, until it leads where it led at the install again.
here=$work/linked
mkdir "$here" "$here/real"
ln -s -- "$here/real" "$here/home"
install "$here/home/.local" "" "$here" || fail "the install through a link failed: $out"
uninstall || fail "the uninstall through a link failed: $out"
expect_holds "$here" "uninstalled through a link" home real
# So does a record written before the place a link leads to and what a file
# holds were kept, which names neither.
install "$here/home/.local" "" "$here" || fail "the install through a link failed: $out"
sed -E -i 's/^((file|link) [0-9a-f]+) [0-9a-f]+$/\1/' "$record"
uninstall || fail "the uninstall of an older record failed: $out"
expect_holds "$here" "uninstalled through a link, an older record" home real
install "$here/home/.local" "" "$here" || fail "the install through a link failed: $out"
mkdir "$here/other"
others=()
for file in "${installed[@]}"; do
    mkdir -p -- "$(dirname -- "$here/other/.local/$file")"
    echo "the user's $file" >"$here/other/.local/$file"
    others+=("other/.local/$file")
done
ln -sfn -- "$here/other" "$here/home"
if uninstall; then fail "the uninstall through a link that leads elsewhere succeeded: $out"; fi
grep -qF "its folder $here/home is a link that led to $here/real at the install, and leads elsewhere now" \
    <<<"$out" || fail "the uninstall did not say the link leads elsewhere: $out"
files=()
for file in "${installed[@]}"; do files+=("real/.local/$file"); done
expect_holds "$here" "uninstalled through a link that leads elsewhere" home "${others[@]}" "${files[@]}"
for file in "${installed[@]}"; do
    [ "$(cat "$here/other/.local/$file")" = "the user's $file" ] || fail "the user's $file changed"
done
# Nor does an install go through it again before that uninstall: the record
# would name the files of both installs by the same paths.
if install "$here/home/.local" "" "$here"; then
    fail "the install through a link that leads elsewhere was not refused: $out"
fi
grep -q "Refusing to install" <<<"$out" || fail "the refusal says: $out"
expect_holds "$here" "refused the install through a link that leads elsewhere" home \
    "${others[@]}" "${files[@]}"
for file in "${installed[@]}"; do
    [ "$(cat "$here/other/.local/$file")" = "the user's $file" ] || fail "the user's $file changed"
done
ln -sfn -- "$here/real" "$here/home"
uninstall || fail "the uninstall through the link led back failed: $out"
expect_holds "$here" "uninstalled through the link led back" home real "${others[@]}"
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
sag_install_record_ends("${HERE}/install_record.txt")
END
scripts=$(cd "$(dirname -- "$0")/../cmake" && pwd)
out=$(env -u DESTDIR "$cmake" -DSCRIPTS="$scripts" -DHERE="$here" -P "$here/install.cmake" 2>&1) ||
    fail "the install into an absolute folder failed: $out"
out=$("$cmake" -DRECORD="$here/install_record.txt" -P "$scripts/uninstall.cmake" 2>&1) ||
    fail "the uninstall of an absolute folder failed: $out"
expect_holds "$here" "uninstalled an absolute folder" page.1 install.cmake
rm -- "$here/page.1" "$here/install.cmake"
rmdir -- "$here"

# A prefix that names its folder with a '.' or a '..' at the end, as
# "$PWD/." does: the uninstall takes everything away, and succeeds.
for prefix in tools/. tools/new/..; do
    here=$work/dots
    mkdir "$here"
    install "$here/$prefix" "" "$here" || fail "the install into $prefix failed: $out"
    uninstall || fail "the uninstall of $prefix failed: $out"
    expect_holds "$here" "uninstalled $prefix"
    [ ! -e "$record" ] || fail "the record of $prefix stays after everything is gone"
    rmdir -- "$here"
done

# An install that fails halfway, here at a file of the user's where the
# man pages' folder would go, after it wrote the programs: the uninstall
# takes away what it wrote, and leaves the user's file.
here=$work/halfway
mkdir -p -- "$here/prefix/$(dirname -- "$mandir")"
echo "the user's file" >"$here/prefix/$mandir"
if install "$here/prefix" "" "$here"; then fail "the install over a file of the user's succeeded: $out"; fi
[ -f "$here/prefix/$bindir/flatsag" ] || fail "the install failed before it wrote the programs: $out"
uninstall || fail "the uninstall of an install that failed halfway failed: $out"
expect_holds "$here" "uninstalled an install that failed halfway" "prefix/$mandir"
[ "$(cat "$here/prefix/$mandir")" = "the user's file" ] || fail "the user's file changed"
[ ! -e "$record" ] || fail "the record stays after the install that failed halfway is gone"
rm -- "$here/prefix/$mandir"
path=$here/prefix/$mandir
while [ "$path" != "$here" ]; do
    path=$(dirname -- "$path")
    [ "$path" = "$here" ] || rmdir -- "$path"
done
rmdir -- "$here"

# An uninstall that cannot remove the installed files, run without the
# rights the install had (here as another user, or with the folder made
# read-only): it says so, fails and keeps the record; with the rights, it
# takes everything away.
here=$work/rights
mkdir "$here"
install "$here/prefix" "" "$here" || fail "the install for the rights failed: $out"
chmod a-w -- "$here/prefix/$bindir"
# The uninstall's scripts and a copy of the record, where that user can
# read them.
scripts=$(cd "$(dirname -- "$0")/../cmake" && pwd)
chmod a+rx -- "$work" "$here"
cp -- "$scripts/uninstall.cmake" "$scripts/InstallRecord.cmake" "$record" "$here/"
as_another=()
if [ "$(id -u)" = 0 ]; then
    as_another=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
if [ "$(id -u)" = 0 ] && ! { command -v setpriv >/dev/null &&
        "${as_another[@]}" test -r "$here/install_record.txt"; }; then
    echo "skipped the uninstall without the rights: no setpriv, or no other user reaches $here"
else
    if out=$("${as_another[@]}" "$cmake" -DRECORD="$here/install_record.txt" \
            -P "$here/uninstall.cmake" 2>&1); then
        fail "the uninstall without the rights succeeded: $out"
    fi
    grep -qF "Could not remove $here/prefix/$bindir/flatsag" <<<"$out" ||
        fail "the uninstall without the rights says: $out"
    [ -e "$here/install_record.txt" ] || fail "the uninstall without the rights removed the record"
    [ -f "$here/prefix/$bindir/flatsag" ] || fail "flatsag is gone"
fi
rm -- "$here/uninstall.cmake" "$here/InstallRecord.cmake" "$here/install_record.txt"
chmod u+w -- "$here/prefix/$bindir"
uninstall || fail "the uninstall with the rights failed: $out"
expect_holds "$here" "uninstalled with the rights"
rmdir -- "$here"

# No record: nothing to do, and said.
[ ! -e "$record" ] || fail "a record is left"
uninstall || fail "the uninstall with no record failed: $out"
grep -q "Nothing to uninstall: no install is recorded" <<<"$out" ||
    fail "the uninstall with no record says: $out"

# A record this uninstall cannot read, such as one naming its paths as
# they are: it removes nothing and says so.
here=$work/unreadable
mkdir "$here"
echo "the user's file" >"$here/file"
printf 'file %s\n' "$here/file" >"$record"
uninstall || fail "the uninstall with an unreadable record failed: $out"
grep -q "cannot read" <<<"$out" || fail "the uninstall with an unreadable record says: $out"
expect_holds "$here" "the unreadable record" file
rm -- "$record" "$here/file"
rmdir -- "$here"
restore_record
rmdir -- "$work"
echo "every case passed"
