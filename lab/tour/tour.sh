#!/usr/bin/env bash
# The main job of ./run. Started by scripts/lab, so that all its programs meet on one running machine.
set -euo pipefail
. "$(dirname "$0")/../../scripts/setup.sh"

# teamsnap replaces no file, so every run saves into a new folder.
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
cd "$folder"

stage() {
    "$RV_ROOT/scripts/lab" "$RV_BUILD/lab-bin/x64/labtour.exe" "$1"
}

teamsnap() {
    echo "   > teamsnap $1"
    "$RV_ROOT/scripts/lab" "$RV_BUILD/dist/x86/teamsnap.exe" "$1" | sed 's/\r$//; s/^/   /'
}

echo "A tour of adapter teaming. The shipped Windows binaries run on a lab machine, whose adapters are simulated."
echo
stage failover

printf '\n5. Saving every team to a file, with the console program teamsnap.\n'
teamsnap /save=teams.rvs

printf '\n6. Deleting the team.\n'
stage delete

printf '\n7. Restoring the teams from the file.\n'
teamsnap /restore=teams.rvs
stage restored

printf '\nEvery step worked. The team stays on the lab machine.\n'
