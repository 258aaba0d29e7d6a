#!/usr/bin/env bash
# How often the C libraries of the other platforms return other bits than
# this machine's for the functions the programs call: sin and cos of a turn,
# pow(x, 0.5) of the respacing and pow(x, 2) of the squares, on a million
# arguments of each (bench/libm_agreement.cpp). Built with each compiler
# that is installed, with the project's floating-point options, and run
# under qemu-user or Wine; glibc's x86_64 routines without FMA run natively,
# chosen through glibc's tunables as on a processor without FMA. A platform
# whose compiler or emulator is missing is left out with a note.
#
#   bash bench/libm_agreement.sh [WORK]     (default build/libm-agreement)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
mkdir -p "${1:-build/libm-agreement}"
work=$(cd "${1:-build/libm-agreement}" && pwd)
flags=(-O2 -std=c++17 -ffp-contract=off)

g++ "${flags[@]}" "$here/libm_agreement.cpp" -o "$work/native"
"$work/native" >"$work/native.txt"

# name|compiler|extra options|runner...
platforms=(
    "x86_64 without FMA (glibc tunables)|||env GLIBC_TUNABLES=glibc.cpu.hwcaps=-AVX2,-FMA,-AVX"
    "32-bit x86 (i686)|i686-linux-gnu-g++|-msse2 -mfpmath=sse|qemu-i386 -L /usr/i686-linux-gnu"
    "armhf|arm-linux-gnueabihf-g++||qemu-arm -L /usr/arm-linux-gnueabihf"
    "arm64|aarch64-linux-gnu-g++||qemu-aarch64 -L /usr/aarch64-linux-gnu"
    "s390x|s390x-linux-gnu-g++||qemu-s390x -L /usr/s390x-linux-gnu"
    "ppc64el|powerpc64le-linux-gnu-g++||qemu-ppc64le -L /usr/powerpc64le-linux-gnu"
    "riscv64|riscv64-linux-gnu-g++||qemu-riscv64 -L /usr/riscv64-linux-gnu"
    "Windows (mingw-w64)|x86_64-w64-mingw32-g++-win32|-static|/usr/lib/wine/wine64"
)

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
    WINEPREFIX=$work/wineprefix WINEDEBUG=-all $runner "$binary" </dev/null 2>"$work/$index.err" |
        tr -d '\r' >"$work/$index.txt"
    paste -d ' ' "$work/native.txt" "$work/$index.txt" | awk -v name="$name" '
        { for (i = 1; i <= 4; i++) if ($i != $(i + 4)) differ[i]++ }
        END {
            if (NR != 1000000) { printf "%s: %d results, not 1000000\n", name, NR; exit 1 }
            printf "| %s | %.3f%% | %.3f%% | %.3f%% | %.3f%% |\n", name,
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
echo "Results whose bits differ from this machine's ($(uname -m), $fma FMA), of a million arguments each:"
echo
echo "| platform | sin | cos | pow(x, 0.5) | pow(x, 2) |"
echo "|---|---|---|---|---|"
for index in "${!platforms[@]}"; do
    if [ ! -e "$work/$index.row" ]; then
        echo "the measurement of ${platforms[$index]%%|*} failed:" >&2
        cat "$work/$index.err" >&2
        exit 1
    fi
    cat "$work/$index.row"
done
