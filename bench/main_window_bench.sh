#!/bin/sh
# Builds a tree of 1,000,000 empty files: 900,000 spread over 111,110 folders (five levels of
# ten, two files in each inner folder, 0-17 in each leaf) and one folder "big" of 100,000
# files. Then, on a warm cache, runs the main window benchmark in pairs: the scanner alone,
# then the same exploration from the main window (bench/main_window_bench.cpp), RUNS times.
# Usage: bench/main_window_bench.sh [RUNS] [FOLDER]   (defaults: 3, /tmp/qm-window-tree)
set -eu
RUNS=${1:-3}
TREE=${2:-/tmp/qm-window-tree}
HERE=$(cd "$(dirname "$0")/.." && pwd)
DRIVER="$HERE/build/default/bench/bench_main_window_bench"

if [ ! -f "$TREE.complete" ]; then
    rm -rf "$TREE"
    python3 - "$TREE" <<'PY'
import os, random, sys
root = sys.argv[1]
rng = random.Random(1)
kinds = ("txt", "jpg", "png", "pdf", "c", "h", "html", "mp3", "log", "dat")
stems = ("report", "IMG", "notes", "data", "index", "main", "track", "backup", "draft", "page")

def make_files(folder, count):
    for i in range(count):
        stem = stems[rng.randrange(len(stems))]
        os.mknod(os.path.join(folder, "%s_%05d_%d.%s" % (stem, rng.randrange(100000), i, kinds[i % len(kinds)])))

# Five levels of ten folders; leaves get 0-16 files, then the counts are evened out so the
# ordinary part holds exactly 900,000 files.
inner, leaves = [], []
def walk(path, depth):
    if depth == 5:
        leaves.append(path)
        return
    inner.append(path)
    for i in range(10):
        walk(os.path.join(path, "%s%d" % ("abcde"[depth], i)), depth + 1)
walk(root, 0)
counts = [rng.randint(0, 16) for _ in leaves]
wanted = 900000 - 2 * (len(inner) - 1)
total, i = sum(counts), 0
while total != wanted:
    step = 1 if total < wanted else -1
    if counts[i % len(counts)] + step >= 0:
        counts[i % len(counts)] += step
        total += step
    i += 1
os.makedirs(root)
for path in inner[1:]:
    os.mkdir(path)
    make_files(path, 2)
for path, count in zip(leaves, counts):
    os.mkdir(path)
    make_files(path, count)
big = os.path.join(root, "big")
os.mkdir(big)
for i in rng.sample(range(1000000), 100000):
    os.mknod(os.path.join(big, "msg%06d.eml" % i))
open(root + ".complete", "w").close()
PY
fi

[ -x "$DRIVER" ] || cmake --build --preset default --target bench_main_window_bench -j4 >/dev/null

du -s "$TREE" >/dev/null # warm the cache
"$DRIVER" scanner "$TREE" >/dev/null
echo "tree: $TREE"
OUT=$(mktemp)
run=1
while [ "$run" -le "$RUNS" ]; do
    echo "== run $run" | tee -a "$OUT"
    "$DRIVER" scanner "$TREE" 2>/dev/null | tee -a "$OUT"
    "$DRIVER" window "$TREE" big 2>/dev/null | tee -a "$OUT"
    run=$((run + 1))
done
# Best and worst of the runs for each figure (the machine's noise only ever adds), and the
# ratio of the best window run to the best scanner run.
echo "== best and worst of $RUNS"
awk '$1 ~ /seconds$|_ms$|per_file$/ {
         if (!($1 in best) || $2 < best[$1]) best[$1] = $2
         if (!($1 in worst) || $2 > worst[$1]) worst[$1] = $2 }
     END { for (k in best) print k, best[k], worst[k]
           if (best["scanner_seconds"] > 0)
               printf "ratio_window_to_scanner %.2f\nratio_window_to_scanner_cpu %.2f\n",
                      best["window_seconds"] / best["scanner_seconds"],
                      best["window_cpu_seconds"] / best["scanner_cpu_seconds"] }' "$OUT" | sort
rm -f "$OUT"
