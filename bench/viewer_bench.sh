#!/bin/sh
# Opens a saved scan of N files (default 1,000,000; written once by bench_qmf_bench's tree of
# a thousand folders) three ways, each a whole process, RUNS times on a warm cache, under one
# X server started for the run:
#   loader   bench_qmf_bench with QMF_BENCH_LOAD: the file read into the items, nothing else;
#   viewer   "qmviewer FILE": start, the file loaded from the command line, the tree shown,
#            then the end (QM_SELF_CHECK quits once the window is on screen);
#   main     "quarrymapperpro /L FILE", the same way;
#   empty    "qmviewer" with no file: the fixed cost of starting a window program and showing it,
#            which the viewer's own opening of the file is the rest of.
# Prints wall seconds and peak resident KB of each, the best of the runs, and the ratios the
# budgets name: viewer to loader time, viewer to main program memory.
# Usage: bench/viewer_bench.sh [N] [RUNS]   (defaults: 1000000, 3)
set -eu
N=${1:-1000000}
RUNS=${2:-3}
HERE=$(cd "$(dirname "$0")/.." && pwd)
BUILD="$HERE/build/default"
SCAN=/tmp/qm-viewer-bench-$N.qmf

if [ "${QM_VIEWER_BENCH_ON_X:-}" != 1 ]; then
    cmake --build --preset default --target bench_qmf_bench qmviewer quarrymapperpro -j4 >/dev/null
    if [ ! -f "$SCAN" ]; then
        folder=$(mktemp -d)
        QMF_BENCH_KEEP=1 "$BUILD/bench/bench_qmf_bench" "$N" "$folder" >/dev/null
        mv "$folder/qmf_bench.qmf" "$SCAN"
        rmdir "$folder"
    fi
    QM_VIEWER_BENCH_ON_X=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" "$N" "$RUNS"
fi

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
mkdir -m 700 "$WORK/runtime"
export QUARRYMAPPER_CONFIG_DIR="$WORK/config" XDG_RUNTIME_DIR="$WORK/runtime"
export XDG_DATA_HOME="$WORK/data" XDG_CONFIG_HOME="$WORK/xdg-config"

measure() { # name command...: one line "name seconds peak_kb"
    name=$1
    shift
    /usr/bin/time -f "%e %M" -o "$WORK/time" "$@" >/dev/null 2>"$WORK/stderr" ||
        { echo "$name failed:" >&2; cat "$WORK/stderr" "$WORK/time" >&2; exit 1; }
    echo "$name $(tail -1 "$WORK/time")"
}

cat "$SCAN" >/dev/null # warm the cache
echo "saved scan: $SCAN ($N files, $(($(stat -c %s "$SCAN") / 1000)) kB)"
echo "load: $(cat /proc/loadavg)"
run=1
while [ "$run" -le "$RUNS" ]; do
    measure loader env QMF_BENCH_LOAD="$SCAN" "$BUILD/bench/bench_qmf_bench"
    measure viewer env QM_SELF_CHECK=1 "$BUILD/bin/qmviewer" "$SCAN"
    measure main env QM_SELF_CHECK=1 "$BUILD/bin/quarrymapperpro" /L "$SCAN"
    measure empty env QM_SELF_CHECK=1 "$BUILD/bin/qmviewer"
    run=$((run + 1))
done | tee "$WORK/runs"
echo "load: $(cat /proc/loadavg)"
# The best run of each (the machine's noise only ever adds), then the ratios.
awk '{ if (!($1 in t) || $2 < t[$1]) t[$1] = $2; if (!($1 in m) || $3 < m[$1]) m[$1] = $3 }
     END { for (k in t) printf "best %-7s %6.2f s %8d KB\n", k, t[k], m[k]
           printf "viewer / loader time:  %.2f (budget 1.2)\n", t["viewer"] / t["loader"]
           printf "viewer opening the file (viewer - empty) / loader:  %.2f\n", (t["viewer"] - t["empty"]) / t["loader"]
           printf "viewer / main memory:  %.2f (budget 1.1)\n", m["viewer"] / m["main"] }' "$WORK/runs"
