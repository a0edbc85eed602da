#!/usr/bin/env bash
# The tour works on a new machine, and again after a restart, when it meets the team that it left.
set -euo pipefail
. "$(dirname "$0")/../../scripts/setup.sh"

"$RV_ROOT/lab/tour/tour.sh"
"$RV_ROOT/scripts/lab" --restart
# The driver has formed the team again by itself, from the registry.
"$RV_ROOT/scripts/lab" "$RV_BUILD/lab-bin/x64/labtour.exe" restored
"$RV_ROOT/lab/tour/tour.sh"
