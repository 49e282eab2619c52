#!/usr/bin/env bash
# Writes fresh user settings into the folder given (QUARRYMAPPER_CONFIG_DIR) in which the scan
# window closes by itself when an exploration ends, as the user's "close when done" box does.
# Unattended runs (the program check, make screenshots) explore from the command line and
# would otherwise wait for someone to close it.
set -euo pipefail
mkdir -p "$1"
cat >"$1/CurrentUser.json" <<'JSON'
{
    "format": "KZRSoftware registry",
    "root": { "keys": { "SOFTWARE": { "keys": { "KZRSoftware": { "keys": { "QuarrymapperPro4": {
        "values": { "AutoCloseScan": { "data": 1, "type": "integer" } }
    } } } } } } },
    "version": 1
}
JSON
