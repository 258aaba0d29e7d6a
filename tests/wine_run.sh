#!/usr/bin/env bash
# Runs a Windows program under Wine as a test runs a native one: its standard
# output and standard error pass through and its exit status is the
# program's. Wine now and then fails to start a process under load: the run
# then prints nothing, exits 1 and Wine says why on standard error. Such a
# run, and only such a run, is started once more; each rerun is noted as a
# line in RERUNS. The programs never write to standard error, so a run with
# anything there and nothing on standard output is Wine's failure, not the
# program's.
#
#   WINE=... RERUNS=... wine_run.sh PROGRAM.exe [ARGUMENTS...]
set -uo pipefail
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
for attempt in 1 2; do
    "$WINE" "$@" >"$out" 2>"$err" </dev/null
    status=$?
    if [ "$attempt" -eq 1 ] && [ "$status" -eq 1 ] && [ ! -s "$out" ] && [ -s "$err" ]; then
        echo "$*: $(head -c 200 "$err")" >>"$RERUNS"
        continue
    fi
    break
done
cat "$out"
cat "$err" >&2
exit "$status"
