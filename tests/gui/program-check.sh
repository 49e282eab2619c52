#!/usr/bin/env bash
# Runs quarrymapperpro as a user would, with its settings in a fresh folder:
#   window PROGRAM   under xvfb-run: the main window must appear titled "Quarrymapper Pro"
#   install PROGRAM  with no display at all: "/INSTALL" must end with exit code 0
#   explore PROGRAM  under xvfb-run: "/E DIR" on a generated tree must explore DIR and show
#                    it selected with the totals that find counts
set -uo pipefail
mode=$1
program=$2
config=$(mktemp -d)
trap 'rm -rf "$config"' EXIT
export QUARRYMAPPER_CONFIG_DIR=$config

case $mode in
window)
    command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (package xvfb)"; exit 1; }
    output=$(QM_SELF_CHECK=1 XDG_RUNTIME_DIR=$config xvfb-run -a -s "-screen 0 1280x1024x24" "$program" 2>&1)
    status=$?
    echo "$output"
    [ $status -eq 0 ] || { echo "exit code $status"; exit 1; }
    grep -qx 'platform: xcb' <<<"$output" || { echo "not on the X server"; exit 1; }
    grep -qx 'window: MainForm "Quarrymapper Pro"' <<<"$output" || { echo "no main window titled Quarrymapper Pro"; exit 1; }
    # The computer node is selected at start-up and its nodes are the mounted drives: each
    # is a mount point, and the root folder is one whenever a block device holds it.
    grep -qx 'selected: My Computer' <<<"$output" || { echo "the computer node is not selected"; exit 1; }
    while IFS= read -r drive; do
        mountpoint -q "$drive" || { echo "drive node $drive is no mount point"; exit 1; }
    done < <(sed -n 's|^node: \(.*[^/]\)/\?$|\1|p; s|^node: /$|/|p' <<<"$output")
    if [[ $(findmnt -rn -o SOURCE /) == /dev/* ]]; then
        grep -qx 'node: /' <<<"$output" || { echo "the root file system is not among the drives"; exit 1; }
    fi
    ;;
explore)
    command -v xvfb-run >/dev/null || { echo "xvfb-run is missing (package xvfb)"; exit 1; }
    # A blank in the folder's name, nested folders, a hidden file, an empty and a sparse file.
    tree="$config/explored tree"
    mkdir -p "$tree/docs/reports/2026" "$tree/music" "$tree/empty folder" "$tree/.cache"
    for i in $(seq 1 40); do head -c $((i * 37)) /dev/zero >"$tree/docs/reports/2026/r$i.txt"; done
    for i in $(seq 1 7); do head -c $((i * 1000)) /dev/zero >"$tree/music/track $i.ogg"; done
    : >"$tree/docs/empty.txt"
    printf 'x' >"$tree/.cache/hidden"
    truncate -s 3G "$tree/docs/sparse.img"
    bash "$(dirname "$0")/../../scripts/autoclose-scan-settings.sh" "$config"
    output=$(QM_SELF_CHECK=1 XDG_RUNTIME_DIR=$config xvfb-run -a -s "-screen 0 1280x1024x24" "$program" /E "$tree" 2>&1)
    status=$?
    echo "$output"
    [ $status -eq 0 ] || { echo "exit code $status"; exit 1; }
    files=$(find "$tree" -type f | wc -l)
    folders=$(find "$tree" -mindepth 1 -type d | wc -l)
    bytes=$(find "$tree" -type f -printf '%s\n' | awk '{ s += $1 } END { printf "%.0f", s }')
    grep -qxF "selected: $tree/" <<<"$output" || { echo "the explored folder is not selected"; exit 1; }
    expected="totals: $files files, $folders folders, $bytes bytes"
    grep -qxF "$expected" <<<"$output" || { echo "expected \"$expected\""; exit 1; }
    ;;
install)
    env -u DISPLAY -u WAYLAND_DISPLAY "$program" /INSTALL
    status=$?
    [ $status -eq 0 ] || { echo "exit code $status"; exit 1; }
    ;;
*)
    echo "unknown mode $mode"; exit 2 ;;
esac
