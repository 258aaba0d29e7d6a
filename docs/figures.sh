#!/usr/bin/env bash
# Draws each program's frame from what the program prints: a map view of
# flatsag's usage example beside the same array at bearing 0, and a vertical
# section of hangsag's usage example beside the same array at tilt 0, as SVG
# files drawn by gnuplot (Debian's gnuplot-nox).
#
#   bash docs/figures.sh [BUILD_DIR [OUT_DIR]]
#
# The docs target runs it, with the programs it builds (CONTRIBUTING.md, the
# block id=docs). BUILD_DIR and OUT_DIR, when given, are taken from the
# caller's folder, as any command's paths are; by default they are the
# first of build/test and build/default of this source tree that holds both
# programs, and docs/ of this tree, wherever it is called from. A figure is
# written only where it changes.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
built() {
    [ -x "$1/bin/flatsag" ] && [ -x "$1/bin/hangsag" ]
}
if [ $# -gt 0 ]; then
    build=$1
elif built "$here/../build/test"; then
    build=$here/../build/test
else
    build=$here/../build/default
fi
out=${2:-$here}
if ! built "$build"; then
    echo "figures.sh: no flatsag and hangsag in $build/bin: build them first" >&2
    exit 1
fi
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The arguments of each curve, as the usage texts give them.
flat_turned=(27 0. 213. 7.89125 34.5 15.)
flat_north=(27 0. 213. 7.89125 0 15.)
hang_tilted=(21 100. 5.62475 5.0 10.)
hang_down=(21 100. 5.62475 0 10.)

# flatsag prints the count, then x y z per element: keep x and y.
positions() {
    "$build/bin/flatsag" "$@" | awk 'NR > 1 { print $1, $2 }'
}

# hangsag prints a depth row and a range row, each led by the count: turn
# them into one "range depth" line per element.
sections() {
    "$build/bin/hangsag" "$@" | awk '
        NR == 1 { for (i = 2; i <= NF; ++i) depth[i] = $i }
        NR == 2 { for (i = 2; i <= NF; ++i) print $i, depth[i] }'
}

positions "${flat_turned[@]}" >"$work/flat_turned.dat"
positions "${flat_north[@]}" >"$work/flat_north.dat"
sections "${hang_tilted[@]}" >"$work/hang_tilted.dat"
sections "${hang_down[@]}" >"$work/hang_down.dat"

# The middle element of each unturned array, where the bow is measured: the
# middle line of an odd count of lines.
middle() {
    sed -n "$((($(wc -l <"$1") + 1) / 2))p" "$1"
}
read -r flat_mid_x flat_mid_y < <(middle "$work/flat_north.dat")
read -r hang_mid_range hang_mid_depth < <(middle "$work/hang_down.dat")

# A white background, so that the figures read on dark pages too; equal
# scales on both axes (size ratio -1), so that shapes are not distorted; the
# legend below the plot, clear of the curves.
common='
set terminal svg size 720,1000 font "sans,15" background rgb "white"
set size ratio -1
set grid lc rgb "#dddddd"
set key below box samplen 2 spacing 1.3 font "sans,13" maxcols 1
set bmargin 9
set style line 1 lc rgb "#1f5fa8" lw 2 pt 7 ps 0.7
set style line 2 lc rgb "#c0392b" lw 2 pt 5 ps 0.6
set style line 3 lc rgb "black" pt 6 ps 2.2 lw 2
set style arrow 1 head filled size screen 0.012,20 lc rgb "#c0392b" lw 2
'

gnuplot <<EOF
$common
set output "$work/flatsag.svg"
set title "flatsag: map view from above, north up"
# x points west, so it grows to the left.
set xrange [50:-140]
set yrange [-20:225]
set xtics 20
set ytics 20
set xlabel "x (m), growing to the west (left); east is to the right"
set ylabel "y (m), north"
# North, and the bearing measured clockwise from it: a positive bearing
# turns +y toward -x, along (-sin, cos).
set arrow 1 from 0,0 to 0,220 lc rgb "#555555" lw 1.5 dt 2 head filled
set label 1 "north" at 0,215 left offset 1,0 tc rgb "#555555"
bearing = ${flat_turned[4]} * pi / 180
set arrow 2 from 0,0 to -215 * sin(bearing), 215 * cos(bearing) nohead lc rgb "#1f5fa8" lw 1 dt 3
set label 2 "bearing ${flat_turned[4]}° clockwise from north" \
    at -215 * sin(bearing), 215 * cos(bearing) right offset -1,0.4 tc rgb "#1f5fa8"
# The bow, from the straight line to the middle element.
set arrow 3 from 0,$flat_mid_y to $flat_mid_x,$flat_mid_y arrowstyle 1
set label 3 "bow ${flat_north[5]%.} m" at $flat_mid_x,$flat_mid_y right offset -1,0.5 tc rgb "#c0392b"
set label 5 "toward +x" at $flat_mid_x,$flat_mid_y right offset -1,-0.7 tc rgb "#c0392b"
set label 4 "first element at (0, Y0)" at 0,0 left offset 1,-1.1
plot "$work/flat_turned.dat" using 1:2 with linespoints ls 1 \
         title "flatsag ${flat_turned[*]}   (bearing ${flat_turned[4]})", \
     "$work/flat_north.dat" using 1:2 with linespoints ls 2 \
         title "flatsag ${flat_north[*]}   (bearing ${flat_north[4]})", \
     "$work/flat_north.dat" every ::0::0 using 1:2 with points ls 3 title "first element"
EOF

gnuplot <<EOF
$common
set output "$work/hangsag.svg"
set title "hangsag: vertical section, depth growing downward"
set xrange [-25:55]
set yrange [225:90]
set xtics 10
set ytics 10
set xlabel "range from the first element (m)"
set ylabel "depth (m)"
# Z0 is added after the tilt: every array starts at depth Z0, range 0. A
# positive tilt turns the array from straight down toward positive range.
set arrow 1 from -25,${hang_down[1]} to 55,${hang_down[1]} nohead lc rgb "#555555" lw 1.5 dt 2
set label 1 "Z0 = ${hang_down[1]%.} m" at 54,${hang_down[1]} right offset 0,0.8 tc rgb "#555555"
set arrow 2 from 0,${hang_down[1]} to 0,222 nohead lc rgb "#555555" lw 1.5 dt 2
set label 2 "straight down" at 0,215 right offset -0.5,0 tc rgb "#555555"
tilt = ${hang_tilted[3]} * pi / 180
set arrow 3 from 0,${hang_down[1]} to 120 * sin(tilt), ${hang_down[1]} + 120 * cos(tilt) \
    nohead lc rgb "#1f5fa8" lw 1 dt 3
set label 3 "tilt ${hang_tilted[3]%.0}°" at 120 * sin(tilt), ${hang_down[1]} + 120 * cos(tilt) \
    left offset 0.5,-0.5 tc rgb "#1f5fa8"
# The bow, from the straight line to the middle element.
set arrow 4 from 0,$hang_mid_depth to $hang_mid_range,$hang_mid_depth arrowstyle 1
set label 4 "bow ${hang_down[4]%.} m" at 18,$hang_mid_depth left offset 0,0.5 tc rgb "#c0392b"
set label 5 "toward positive range" at 18,$hang_mid_depth left offset 0,-0.7 tc rgb "#c0392b"
plot "$work/hang_tilted.dat" using 1:2 with linespoints ls 1 \
         title "hangsag ${hang_tilted[*]}   (tilt ${hang_tilted[3]})", \
     "$work/hang_down.dat" using 1:2 with linespoints ls 2 \
         title "hangsag ${hang_down[*]}   (tilt ${hang_down[3]})", \
     "$work/hang_down.dat" every ::0::0 using 1:2 with points ls 3 title "first element, at depth Z0"
EOF

for figure in flatsag.svg hangsag.svg; do
    cmp -s "$work/$figure" "$out/$figure" || cp "$work/$figure" "$out/$figure"
done
