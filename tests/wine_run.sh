#!/usr/bin/env bash
# Runs a Windows program under Wine as a test runs a native one: its standard
# output and standard error pass through and its exit status is the
# program's. Wine now and then fails to start a process under load: the run
# then prints nothing at all and exits 1 (with WINEDEBUG=-all, Wine says
# nothing of why). Such a run, and only such a run, is started once more;
# each rerun is noted as a line in RERUNS. The programs print something on
# every path but a failed write, and their output here goes to a file, so a
# run that exits 1 with nothing on standard output is Wine's failure, not
# the program's; one that fails again is reported as it is.
#
#   WINE=... RERUNS=... wine_run.sh PROGRAM.exe [ARGUMENTS...]
set -uo pipefail
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2; do
    "$WINE" "$@" >"$out" 2>"$err" </dev/null
    status=$?
    if [ "$attempt" -eq 1 ] && [ "$status" -eq 1 ] && [ ! -s "$out" ]; then
        echo "$*: $(head -c 200 "$err")" >>"$RERUNS"
        continue
    fi
    break
done
cat "$out"
cat "$err" >&2
exit "$status"
