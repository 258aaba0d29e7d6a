#!/usr/bin/env bash
# How often the C libraries of the other platforms return other bits than
# this machine's for the functions the programs call: sin and cos of a turn,
# pow(x, 0.5) of the respacing and pow(x, 2) of the squares, on a million
# arguments of each (bench/libm_agreement.cpp). The platforms are those of
# cmake/toolchains/, the table of platforms, each built with its compiler
# and the project's floating-point options: the Linux ones run under their
# qemu-user program, Windows under Wine and WebAssembly under Node. glibc's
# x86_64 routines without FMA run natively, chosen through glibc's tunables
# as on a processor without FMA. A platform whose compiler or runner is
# missing is left out with a note.
#
#   bash bench/libm_agreement.sh [WORK]     (default build/libm-agreement)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
toolchains=$here/../cmake/toolchains
mkdir -p "${1:-build/libm-agreement}"
work=$(cd "${1:-build/libm-agreement}" && pwd)
flags=(-O2 -std=c++17 -ffp-contract=off)

g++ "${flags[@]}" "$here/libm_agreement.cpp" -o "$work/native"
"$work/native" >"$work/native.txt"

# A line of a toolchain file: the value it sets VARIABLE to.
setting() {
    sed -n "s/^set($2 \"\{0,1\}\([^\")]*\)\"\{0,1\})$/\1/p" "$toolchains/$1.cmake"
}

# name|compiler|extra options|runner...
platforms=("amd64 without FMA (glibc tunables)|||env GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA,-AVX")
for toolchain in "$toolchains"/*.cmake; do
    name=$(basename "$toolchain" .cmake)
    case $name in
    debian-cross) ;;
    win64) platforms+=("win64|x86_64-w64-mingw32-g++-win32|-static|/usr/lib/wine/wine64") ;;
    wasm32-wasi) platforms+=("wasm32-wasi|clang++-14|--target=wasm32-wasi|node $here/../node/run.mjs") ;;
    *)
        triple=$(setting "$name" SAG_TARGET_TRIPLE)
        # 32-bit x86 does its arithmetic in SSE2, as configure makes it.
        extra=""
        [ "$name" != i386 ] || extra="-msse2 -mfpmath=sse"
        platforms+=("$name|$triple-g++|$extra|$(setting "$name" SAG_TARGET_QEMU) -L /usr/$triple")
        ;;
    esac
done

measure() {
    local index=$1 name compiler extra runner binary
    IFS='|' read -r name compiler extra runner <<<"${platforms[$index]}"
    binary=$work/native
    if [ -n "$compiler" ]; then
        if ! command -v "$compiler" >/dev/null || ! command -v "${runner%% *}" >/dev/null; then
            echo "$name: $compiler or ${runner%% *} not found, left out" >"$work/$index.row"
            return
        fi
        binary=$work/$index.bin
        # shellcheck disable=SC2086
        "$compiler" "${flags[@]}" $extra "$here/libm_agreement.cpp" -o "$binary"
    fi
    # shellcheck disable=SC2086
    WINEPREFIX=$work/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES=winemenubuilder.exe=d $runner "$binary" </dev/null 2>"$work/$index.err" |
        tr -d '\r' >"$work/$index.txt"
    paste -d ' ' "$work/native.txt" "$work/$index.txt" | awk -v name="$name" '
        { for (i = 1; i <= 4; i++) if ($i != $(i + 4)) differ[i]++ }
        END {
            if (NR != 1000000) { printf "%s: %d results, not 1000000\n", name, NR; exit 1 }
            split(name, word, " "); shown = "`" word[1] "`" substr(name, length(word[1]) + 1)
            printf "| %s | %.3f%% | %.3f%% | %.3f%% | %.3f%% |\n", shown,
                differ[1] / 1e4, differ[2] / 1e4, differ[3] / 1e4, differ[4] / 1e4
        }' >"$work/$index.row"
}

for index in "${!platforms[@]}"; do
    measure "$index" &
done
wait
fma=without
if grep -qw fma /proc/cpuinfo 2>/dev/null; then
    fma=with
fi
for index in "${!platforms[@]}"; do
    if [ ! -e "$work/$index.row" ]; then
        echo "the measurement of ${platforms[$index]%%|*} failed:" >&2
        cat "$work/$index.err" >&2
        exit 1
    fi
done
# The figures, into bench/README.md; the mark has the platform check hold
# the table to every platform.
{
    echo "Results whose bits differ from this machine's ($(uname -m), $fma FMA), of a million arguments each:"
    echo
    echo "<!-- names every platform -->"
    echo "| platform | sin | cos | pow(x, 0.5) | pow(x, 2) |"
    echo "|---|---|---|---|---|"
    for index in "${!platforms[@]}"; do
        cat "$work/$index.row"
    done
} | bash "$here/write_figures.sh" libm_agreement libm_agreement.sh "bash bench/libm_agreement.sh"
