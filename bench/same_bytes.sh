#!/usr/bin/env bash
# Where the same bytes hold: the programs on the platforms whose C library
# computes sin, cos or pow otherwise than glibc on amd64 (bench/libm_agreement.sh)
# print other bytes on some argument lists, in the last printed digit of
# large coordinates. This runs COUNT random argument lists (bench/same_bytes.mjs
# generate, from SEED: every count, sizes over many decades, any bearing or
# tilt, bows within and beyond the bound) natively on amd64 and on each such
# platform, and finds the largest size of the printed values below which no
# list printed other bytes.
#
# - amd64, i386 and win64 run the lists through the programs' own mains, many
#   to a process (bench/same_bytes_runner.cpp), each built with its toolchain
#   file and the project's options. i386 runs on this machine's processor
#   through its own loader and C library (/usr/i686-linux-gnu): qemu-user
#   cannot fork here, and one qemu-user process a list would take hours.
#   Its first twentieth of the lists runs under qemu-user too, one process
#   each, as the cross-architecture check runs them.
# - win64 runs under Wine, with a prefix of its own in WORK.
# - wasm32-wasi runs the npm package's module under Node, an instance a list
#   (bench/same_bytes.mjs run).
# - Before all that, the native runner must print what the native programs
#   print on every list of tests/argument_lists.txt.
#
# The lists are shared out among JOBS runs side by side on each platform. The
# figures, with the date, the machine and this command, replace the section
# "same_bytes" of bench/README.md, between its marks.
#
#   bash bench/same_bytes.sh [WORK [COUNT [SEED [JOBS]]]]
#       (defaults build/same-bytes, 100000, 1, 4)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source_dir=$(cd "$here/.." && pwd)
mkdir -p "${1:-build/same-bytes}"
work=$(cd "${1:-build/same-bytes}" && pwd)
count=${2:-100000} seed=${3:-1} jobs=${4:-4} qemu_lists=$(( ${2:-100000} / 20 ))
command="bash bench/same_bytes.sh ${1:-build/same-bytes} $count $seed $jobs"
started=$(date +%s)

# Builds TARGETS with a toolchain file (none for amd64).
build() {
    local name=$1
    local toolchain=(--toolchain "$source_dir/cmake/toolchains/$name.cmake")
    shift
    [ "$name" != amd64 ] || toolchain=()
    cmake -S "$source_dir" -B "$work/$name" -DCMAKE_BUILD_TYPE=Release "${toolchain[@]}" >"$work/$name.log" 2>&1
    cmake --build "$work/$name" --target "$@" >>"$work/$name.log" 2>&1
}
build amd64 same_bytes_runner flatsag hangsag &
build i386 same_bytes_runner flatsag hangsag &
build win64 same_bytes_runner &
build wasm32-wasi sagtools &
for _ in 1 2 3 4; do
    wait -n || { echo "a build failed: see $work/*.log" >&2; exit 1; }
done

# The runner is the programs: on the tests' lists it prints their bytes.
grep -E '^(flatsag|hangsag)( |$)' "$source_dir/tests/argument_lists.txt" >"$work/test-lists.txt"
while read -r -a words; do
    status=0
    "$work/amd64/bin/${words[0]}" "${words[@]:1}" || status=$?
    printf '\036%d\n' "$status"
done <"$work/test-lists.txt" >"$work/test-programs.out"
"$work/amd64/bin/same_bytes_runner" <"$work/test-lists.txt" >"$work/test-runner.out"
cmp -s "$work/test-programs.out" "$work/test-runner.out" ||
    { echo "same_bytes_runner prints otherwise than the programs" >&2; exit 1; }

# The counts drawn go up to the element limit, and one past it.
# shellcheck source=tests/element_limit.sh
. "$source_dir/tests/element_limit.sh"
max_elem=$(element_limit "$work/amd64/bin/flatsag")
node "$here/same_bytes.mjs" generate "$seed" "$count" "$work/lists.txt" "$max_elem"
split -n "l/$jobs" -d "$work/lists.txt" "$work/lists.part."
parts=()
for ((part = 0; part < jobs; ++part)); do
    parts+=("$work/lists.part.$(printf '%02d' "$part")")
done

i386=/usr/i686-linux-gnu
export WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d
wine=/usr/lib/wine/wine64 wineserver=/usr/lib/wine/wineserver
mkdir -p "$WINEPREFIX"
"$wineserver" -p
trap '"$wineserver" -k 2>/dev/null || true' EXIT
"$wine" wineboot -i >/dev/null 2>&1 </dev/null

# Runs one part of the lists on a platform, into PART.NAME.out.
run_part() {
    local name=$1 part=$2 out=$2.$1.out
    case $name in
    amd64) "$work/amd64/bin/same_bytes_runner" <"$part" >"$out" ;;
    i386) "$i386/lib/ld-linux.so.2" --library-path "$i386/lib" "$work/i386/bin/same_bytes_runner" <"$part" >"$out" ;;
    win64) "$wine" "$work/win64/bin/same_bytes_runner.exe" <"$part" >"$out" 2>/dev/null ;;
    wasm32-wasi) node "$here/same_bytes.mjs" run "$work/wasm32-wasi/bin/sagtools.wasm" "$part" "$out" ;;
    esac
}
platforms=(amd64 i386 win64 wasm32-wasi)
for name in "${platforms[@]}"; do
    for part in "${parts[@]}"; do
        run_part "$name" "$part" &
    done
    for part in "${parts[@]}"; do
        wait -n || { echo "a run on $name failed" >&2; exit 1; }
    done
    for part in "${parts[@]}"; do
        cat "$part.$name.out"
    done >"$work/$name.out"
done

# The first lists of i386 under qemu-user too, one process each, as the
# cross-architecture check runs them: qemu-user computes x87 instructions
# its own way, and so can print otherwise than the processor.
qemu_run() {
    while read -r -a words; do
        status=0
        qemu-i386 -L "$i386" "$work/i386/bin/${words[0]}" "${words[@]:1}" </dev/null || status=$?
        printf '\036%d\n' "$status"
    done <"$1" >"$1.qemu.out"
}
head -n "$qemu_lists" "$work/lists.txt" >"$work/qemu-lists.txt"
split -n "l/$jobs" -d "$work/qemu-lists.txt" "$work/qemu-lists.part."
for part in "${parts[@]}"; do
    qemu_run "${part/lists.part/qemu-lists.part}" &
done
for part in "${parts[@]}"; do
    wait -n || { echo "a run under qemu-user failed" >&2; exit 1; }
done
for part in "${parts[@]}"; do
    cat "${part/lists.part/qemu-lists.part}.qemu.out"
done >"$work/i386-qemu.out"

node "$here/same_bytes.mjs" compare "$work/lists.txt" "$work/amd64.out" \
    i386="$work/i386.out" "i386 under qemu-user"="$work/i386-qemu.out" win64="$work/win64.out" \
    wasm32-wasi="$work/wasm32-wasi.out" >"$work/table.md"
seconds=$(($(date +%s) - started))

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
{
    echo "<!-- figures same_bytes: written by bench/same_bytes.sh -->"
    echo "## Where the same bytes hold"
    echo
    echo "Measured $(date -u +%Y-%m-%d) on $cpu, $(nproc) cores, by \`$command\` in $seconds s:"
    echo "$count random argument lists (seed $seed), each run natively on amd64 (glibc) and on"
    echo "i386 (glibc's 32-bit C library, on this processor, and its first $qemu_lists lists under"
    echo "qemu-user too), win64 (mingw-w64, under Wine $("$wine" --version))"
    echo "and wasm32-wasi (wasi-libc, under Node $(node --version)). A list counts as"
    echo "differing where its output or exit status is not amd64's; it is counted in the row of"
    echo "the largest value amd64 printed for it."
    echo
    cat "$work/table.md"
    echo "<!-- end figures same_bytes -->"
} >"$work/section.md"

# The section replaces its old self, or is added at the end.
readme=$here/README.md
[ -e "$readme" ] || printf '# Measurements\n\nEach section is written by the script it names.\n' >"$readme"
awk -v section="$work/section.md" '
    /^<!-- figures same_bytes: / { skip = 1; while ((getline line < section) > 0) print line; done = 1; next }
    /^<!-- end figures same_bytes -->$/ { skip = 0; next }
    !skip { print }
    END { if (!done) { print ""; while ((getline line < section) > 0) print line } }
' "$readme" >"$work/README.md"
cp "$work/README.md" "$readme"
cat "$work/section.md"
