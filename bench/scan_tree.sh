#!/bin/sh
# Builds a tree of N files (nested folders, mixed sizes, hidden files, symlinks) and times
# the scanner against `du -s` on a warm cache.
# Usage: bench/scan_tree.sh [N] [FOLDER]   (defaults: 1000000, a new folder under /tmp)
set -eu
N=${1:-1000000}
TREE=${2:-/tmp/qm-scan-tree-$N}
HERE=$(cd "$(dirname "$0")/.." && pwd)
DRIVER="$HERE/build/default/bench/bench_scan_bench"

[ -x "$DRIVER" ] || cmake --build --preset default --target bench_scan_bench -j4 >/dev/null

if [ ! -f "$TREE/.complete" ]; then
    rm -rf "$TREE"
    python3 - "$TREE" "$N" <<'PY'
import os, sys
root, n = sys.argv[1], int(sys.argv[2])
per_folder, fan = 100, 10
os.makedirs(root)
made = 0
folder_index = 0
while made < n:
    # folder_index in base `fan` digits gives a nested path: d3/d7/d1...
    parts, i = [], folder_index
    for _ in range(3):
        parts.append("d%d" % (i % fan))
        i //= fan
    parts.append("g%d" % i)
    folder = os.path.join(root, *parts)
    os.makedirs(folder, exist_ok=True)
    for j in range(min(per_folder, n - made)):
        name = (".h%d" if j % 10 == 0 else "f%d.%s") % ((j,) if j % 10 == 0 else (j, ("txt", "bin", "log", "c")[j % 4]))
        path = os.path.join(folder, name)
        if j % 50 == 7:
            os.symlink("f1.bin", path)
        else:
            with open(path, "wb") as f:
                f.write(b"x" * ((j * 37) % 3000))
        made += 1
    folder_index += 1
open(os.path.join(root, ".complete"), "w").close()
PY
fi

best() { # best wall time of three runs of a command
    b=""
    for _ in 1 2 3; do
        s=$(date +%s.%N); "$@" >/dev/null; e=$(date +%s.%N)
        t=$(echo "$e - $s" | bc)
        if [ -z "$b" ] || [ "$(echo "$t < $b" | bc)" = 1 ]; then b=$t; fi
    done
    echo "$b"
}

du -s "$TREE" >/dev/null # warm the cache
DU=$(best du -s "$TREE")
SCAN=$(best "$DRIVER" "$TREE")
echo "tree: $TREE ($N files)"
"$DRIVER" "$TREE"
echo "du_seconds $DU"
echo "scan_seconds_best $SCAN"
echo "ratio_scan_to_du $(echo "scale=2; $SCAN / $DU" | bc)"
