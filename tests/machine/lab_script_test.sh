#!/usr/bin/env bash
# scripts/lab keeps a machine's state, passes on what a program says, and leaves nothing running.
set -euo pipefail
. "$(dirname "$0")/../../scripts/setup.sh"
. "$RV_ROOT/scripts/wine.sh"

folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
export RV_LAB="$folder/a machine"
lab=$RV_ROOT/scripts/lab
key='HKLM\Software\LabTest'

is_running() {
    grep -qsaF "WINEPREFIX=$RV_LAB" /proc/[0-9]*/environ
}

status=0
"$lab" "$wine_files_x64/cmd.exe" /c reg add "$key" /d kept '&' exit 7 || status=$?
[ $status -eq 7 ] || fail "the exit code was $status"
! is_running || fail "the machine outlived its program"

echo changed | dd of="$RV_LAB/flash/bus3.bin" conv=notrunc status=none
"$lab" bash -c '"$0" --restart && "$0" "$@"' "$lab" "$wine_files_x64/reg.exe" query "$key" | grep -c kept ||
    fail "the registry did not last"
[ "$(head -c 7 "$RV_LAB/flash/bus3.bin")" = changed ] || fail "the flash did not last"

exec 3< <(exec "$lab" --xvfb bash -c 'echo started; exec sleep 600')
interrupted=$!
read -r <&3
is_running || fail "the running machine was not seen"
kill $interrupted
wait $interrupted || true
! is_running || fail "the machine outlived a signal"

"$lab" --reset
! "$lab" --bare "$wine_files_x64/reg.exe" query "$key" || fail "the registry outlasted a reset"
