#!/usr/bin/env bash
# The main job: until the report generator and the GUI exist, the build itself is the job.
set -euo pipefail
echo "Built: $(ls build/default/**/qm* -d 2>/dev/null | wc -l) targets under build/default."
echo "No program ships yet; 'make test' runs the suite."
