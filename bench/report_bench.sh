#!/bin/sh
# Times qmreport on a tree of N files (the tree of bench/scan_tree.sh) against
# `find -printf` on a warm cache, with peak resident memory:
#   - reports 1 and 3 to 16 in one run, against find;
#   - reports 17 to 19 (every file held), bytes of peak memory per file;
#   - the same scan writing a saved scan (/e), against the scan alone;
#   - reading that saved scan back (/i), records per second.
# Usage: bench/report_bench.sh [N] [FOLDER]   (defaults: 1000000, the scan_tree.sh folder)
set -eu
N=${1:-1000000}
TREE=${2:-/tmp/qm-scan-tree-$N}
HERE=$(cd "$(dirname "$0")/.." && pwd)
QM="$HERE/build/default/report/qmreport"
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT

[ -f "$TREE/.complete" ] || sh "$HERE/bench/scan_tree.sh" "$N" "$TREE" >/dev/null

measure() { # prints "seconds peak_kb" of one run (one core)
    /usr/bin/time -f "%e %M" -o "$OUT/time" taskset -c 0 "$@" >/dev/null
    cat "$OUT/time"
}
best() { # the run with the lowest wall time of three
    b=""
    for _ in 1 2 3; do
        r=$(measure "$@")
        if [ -z "$b" ] || [ "$(echo "${r% *} < ${b% *}" | bc)" = 1 ]; then b=$r; fi
    done
    echo "$b"
}

find "$TREE" -printf '%s %U %T@ %A@\n' >/dev/null # warm the cache
FIND=$(best find "$TREE" -printf '%s %U %T@ %A@\n')
GROUPS=""
for r in 1 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do GROUPS="$GROUPS /r$r $OUT/r$r.txt /o$r T"; done
# shellcheck disable=SC2086
ANALYSIS=$(best "$QM" /s "$TREE" $GROUPS)
LISTS=$(measure "$QM" /s "$TREE" /r17 "$OUT/r17.txt" /o17 T /r18 "$OUT/r18.txt" /o18 T /r19 "$OUT/r19.txt" /o19 T3)
SCAN1=$(best "$QM" /s "$TREE" /r1 "$OUT/a.txt" /o1 T)
SAVE=$(best "$QM" /s "$TREE" /r1 "$OUT/b.txt" /o1 T /e "$OUT/scan.qmf")
READ=$(best "$QM" /i "$OUT/scan.qmf" /r1 "$OUT/c.txt" /o1 T)
NAMES=$(find "$TREE" -printf '%f\n' | wc -c)

echo "tree: $TREE ($N files); seconds and peak KB, best of three, one core"
echo "find -printf:           $FIND"
echo "reports 1, 3-16:        $ANALYSIS  ($(echo "scale=2; ${ANALYSIS% *} / ${FIND% *}" | bc)x find)"
echo "reports 17-19:          $LISTS  ($(echo "(${LISTS#* } * 1024 - $NAMES) / $N" | bc) bytes per file besides $NAMES bytes of names)"
echo "scan, report 1:         $SCAN1"
echo "scan + /e:              $SAVE  (+$(echo "scale=0; (${SAVE% *} - ${SCAN1% *}) * 100 / ${SCAN1% *}" | bc)%)"
echo "read saved scan (/i):   $READ  ($(echo "$N / ${READ% *}" | bc) records/s)"
