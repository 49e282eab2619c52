#!/usr/bin/env bash
# `make screenshots`: builds the window programs, makes a small tree to show, starts each
# program under Xvfb (a 1366 x 768 screen, small enough to show a dialog that does not fit)
# with fresh settings and writes a PNG of every window that exists into
# build/screenshots/ (the file is named after the window). The main window explores the tree
# from its command line, so its picture shows an explored tree and list; the viewer loads the
# tree's saved scan from its command line.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/screenshots
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --preset default >/dev/null
cmake --build --preset default -j "${JOBS:-$(nproc)}" --target quarrymapperpro qmviewer qmreport

# A small tree for the windows that show one.
mkdir -p "$work/tree/documents/reports" "$work/tree/music" "$work/tree/.hidden"
printf 'quarterly figures\n' >"$work/tree/documents/reports/q1.txt"
head -c 200000 /dev/zero >"$work/tree/music/track.ogg"
truncate -s 1G "$work/tree/documents/sparse.img"
touch "$work/tree/.hidden/settings"

rm -rf "$out"
mkdir -p "$out" "$work/config"
mkdir -m 700 "$work/runtime"
scripts/autoclose-scan-settings.sh "$work/config"
cd "$work/tree"
# The file-manager entries the program writes at start go to the run's own folders.
QUARRYMAPPER_CONFIG_DIR="$work/config" XDG_RUNTIME_DIR="$work/runtime" QM_SCREENSHOT_DIR="$OLDPWD/$out" \
    XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/xdg-config" \
    xvfb-run -a -s "-screen 0 1366x768x24" "$OLDPWD/build/default/bin/quarrymapperpro" /E "$work/tree"
cd "$OLDPWD"
# The viewer with the tree's saved scan from its command line; of its pictures only its own
# are kept (its other windows are the main program's).
build/default/report/qmreport /s "$work/tree" /e "$work/tree.qmf" >/dev/null
mkdir -p "$work/viewer"
QUARRYMAPPER_CONFIG_DIR="$work/config" XDG_RUNTIME_DIR="$work/runtime" QM_SCREENSHOT_DIR="$work/viewer" \
    XDG_DATA_HOME="$work/data" XDG_CONFIG_HOME="$work/xdg-config" \
    xvfb-run -a -s "-screen 0 1366x768x24" build/default/bin/qmviewer "$work/tree.qmf"
cp "$work"/viewer/Viewer*.png "$out/"
echo "Pictures of the windows in $out/:"
ls "$out"
