#!/usr/bin/env bash
# Writes fresh user settings into the folder given (QUARRYMAPPER_CONFIG_DIR) in which the scan
# window closes by itself when an exploration ends, as the user's "close when done" box does.
# Unattended runs (the program check, make screenshots) explore from the command line and
# would otherwise wait for someone to close it. Further names given after the folder are
# switched on too (say OwnerInformation, for a check that reads owners).
#   usage: autoclose-scan-settings.sh FOLDER [NAME ...]
set -euo pipefail
folder=$1
shift
mkdir -p "$folder"
values='"AutoCloseScan": { "data": 1, "type": "integer" }'
for name in "$@"; do values+=", \"$name\": { \"data\": 1, \"type\": \"integer\" }"; done
cat >"$folder/CurrentUser.json" <<JSON
{
    "format": "KZRSoftware registry",
    "root": { "keys": { "SOFTWARE": { "keys": { "KZRSoftware": { "keys": { "QuarrymapperPro4": {
        "values": { $values }
    } } } } } } },
    "version": 1
}
JSON
