#!/usr/bin/env bash
# Runs the teaming tests against the shipped 32-bit driver. Start it with scripts/lab --bare.
set -euo pipefail
. "$(dirname "$0")/../../scripts/setup.sh"
lab=$RV_ROOT/scripts/lab

exec 3< <(exec "$lab" "$RV_BUILD/lab-bin/x86/driver_host.exe")
host=$!
trap 'kill $host; wait $host || true' EXIT
read -r <&3 || fail "the 32-bit driver did not start"

"$lab" "$RV_BUILD/lab-bin/x64/teaming_test.exe"
