#!/usr/bin/env bash
# The window checks' search, run under xvfb-run while CHURN keeps a window titled "Keeper"
# shown and creates and destroys others without pause: 300 searches in a row must each find
# the keeper. A walk that met a vanishing window must never read as the window being gone.
#   window-search-check.sh CHURN
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source-path=SCRIPTDIR source=window-search.sh
. "$here/window-search.sh"
"$1" & churn=$!
trap 'kill "$churn" 2>/dev/null' EXIT
keeper=""
until [ -n "$keeper" ]; do
    kill -0 "$churn" 2>/dev/null || { echo "the churning program ended" >&2; exit 1; }
    keeper=$(windows --onlyvisible --name '^Keeper$' | head -1)
    sleep 0.1
done
failed_walks=0
for i in $(seq 1 300); do
    xdotool search --onlyvisible --name '^Keeper$' >/dev/null 2>&1 || failed_walks=$((failed_walks + 1))
    windows --onlyvisible --name '^Keeper$' | grep -qx "$keeper" ||
        { echo "search $i did not find the shown window $keeper" >&2; exit 1; }
done
echo "300 searches found the window; $failed_walks of 300 single walks beside them failed"
