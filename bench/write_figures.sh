#!/usr/bin/env bash
# Writes the figures a measurement printed (Markdown, on standard input)
# into bench/README.md, as its section NAME, between the lines
#
#   <!-- figures NAME: written by bench/SCRIPT -->
#   <!-- end figures NAME -->
#
# headed by the date, the machine's processor and core count, how busy it
# was (timings move with that), and the command that measured them. The section takes the place of the one there,
# or is added at the end. The figures are printed too.
#
#   ... | bash bench/write_figures.sh NAME SCRIPT COMMAND
set -euo pipefail
name=$1 script=$2 command=$3
readme=$(cd "$(dirname "$0")" && pwd)/README.md
figures=$(cat)
printf '%s\n' "$figures"
cpu=$(awk -F ': *' '/^model name/ { print $2; exit }' /proc/cpuinfo 2>/dev/null) || true
[ -n "$cpu" ] || cpu=$(uname -m)
section=$(printf '%s\n' "<!-- figures $name: written by bench/$script -->" \
    "Measured on $(date -u +%Y-%m-%d), $cpu, $(nproc) cores (load average $(cut -d ' ' -f 1 /proc/loadavg 2>/dev/null || echo unknown) at the end), with \`$command\`:" "" \
    "$figures" "<!-- end figures $name -->")
[ -e "$readme" ] || printf '# Measured figures\n' >"$readme"
new=$(mktemp "$readme.XXXXXX")
SECTION=$section awk -v start="<!-- figures $name: " -v end="<!-- end figures $name -->" '
    index($0, start) == 1 { print ENVIRON["SECTION"]; skipping = 1; done = 1; next }
    skipping { if ($0 == end) skipping = 0; next }
    { print }
    END { if (!done) print "\n" ENVIRON["SECTION"] }' "$readme" >"$new"
mv "$new" "$readme"
