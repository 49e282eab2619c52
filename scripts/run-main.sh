#!/usr/bin/env bash
# The main job. With a display (DISPLAY or WAYLAND_DISPLAY set) it starts the window program
# quarrymapperpro. Without one, qmreport scans a real folder (the documentation of the
# installed packages, or this repository when that folder is missing) and writes three
# reports a newcomer can open into build/report-example/: the folder sizes and the file-size
# distribution as web pages, and the list of every file as CSV.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; then
    exec build/default/bin/quarrymapperpro "$@"
fi
target=/usr/share/doc
[ -d "$target" ] || target="$PWD"
out=build/report-example
mkdir -p "$out"
build/default/report/qmreport /s "$target" \
    /r1 "$out/folders.htm" /o1 W \
    /r3 "$out/file-sizes.htm" /o3 W \
    /r17 "$out/all-files.csv" /o17 C
echo "Reports of $target written to $out/: folders.htm, file-sizes.htm, all-files.csv"
