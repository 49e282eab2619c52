#!/bin/bash
# Ctrl+C, SIGTERM or SIGHUP while qmreport writes the saved scan of a large folder: qmreport
# ends as the signal ends a program, the earlier file of that name is byte for byte what it
# was, and no temporary file is left beside it.
# Usage: interrupt-check.sh QMREPORT
qmreport=$1
# Job control, so that the program started in the background does not start with SIGINT
# ignored (as a shell script's background commands otherwise do).
set -m
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/out"
target=$work/out/usr.qmf
for signal in INT TERM HUP; do
    printf 'the earlier scan\n' >"$target"
    cp "$target" "$work/earlier"
    "$qmreport" /s /usr /e "$target" >"$work/log" 2>&1 &
    pid=$!
    # The signal goes only once the temporary file is there, so it lands during the write.
    while ! compgen -G "$work/out/.usr.qmf.*.tmp" >/dev/null; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "SIG$signal: qmreport ended before its temporary file appeared"
            cat "$work/log"
            exit 1
        fi
        sleep 0.01
    done
    kill "-$signal" "$pid"
    wait "$pid"
    status=$?
    expected=$((128 + $(kill -l "$signal")))
    [ "$status" -eq "$expected" ] || { echo "SIG$signal: exit status $status, expected $expected"; cat "$work/log"; exit 1; }
    cmp -s "$target" "$work/earlier" || { echo "SIG$signal: the earlier file changed"; exit 1; }
    left=$(ls -A "$work/out")
    [ "$left" = "usr.qmf" ] || { echo "SIG$signal: left beside it: $left"; exit 1; }
done
echo "qmreport interrupted by SIGINT, SIGTERM and SIGHUP kept the earlier file and left nothing"
