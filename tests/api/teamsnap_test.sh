#!/usr/bin/env bash
# The shipped 32-bit teamsnap: its messages and exit codes, and files exchanged with the 64-bit build of the API.
# Runs inside scripts/lab.
set -euo pipefail
lab=$(realpath "$(dirname "$0")/../../scripts/lab")
mkdir "$RV_LAB/files"
cd "$RV_LAB/files"

peer() {
    "$lab" "$RV_BUILD/lab-bin/x64/teamsnap_peer.exe" "$@"
}

# expect CODE OUTPUT [ARG...]
expect() {
    local output status=0
    output=$("$lab" "$RV_BUILD/dist/x86/teamsnap.exe" "${@:3}" </dev/null | tr -d '\r') || status=$?
    [ "$status" = "$1" ] && [ "$output" = "$2" ] && return
    echo "teamsnap ${*:3}: expected $1 '$2', got $status '$output'"
    return 1
}

# expect_while STEP CODE OUTPUT [ARG...]: while the peer holds what its step takes.
expect_while() {
    coproc holder { peer "$1"; }
    local job=$!
    read -r _ <&"${holder[0]}"
    expect "${@:2}"
    echo >&"${holder[1]}"
    wait "$job"
}

peer build save describe >original.txt
grep -q "^team 'Lacp'" original.txt

# These change nothing, so they run side by side.
syntax=$'Invalid syntax.\nSyntax: teamsnap.exe [ /save=<filename> ] [ /restore=<filename> ]'
head -c 500000 pages.rvs >short.rvs
cases=()
start() {
    expect "$@" &
    cases+=($!)
}
start 0 "$syntax"
start 0 "$syntax" /save=a /restore=b
start 1 'Invalid syntax. Please use the command line parameters exactly as directed.' x/save=a
start 4 'Invalid file name.' /restore=
start 5 'File already exists.' /save=short.rvs
start 5 'File does not exist.' '/restore=*.rvs'
start 6 'Restore failed.' /restore=short.rvs
for job in "${cases[@]}"; do wait "$job"; done

expect_while take-mutex-name 3 'Tkvt library initialization failed' /save=never.rvs
expect_while take-write-lock 6 'Save failed.' /save=never.rvs
[ ! -e never.rvs ]

expect 0 'Save successful.' '/save=console file.rvs'
cmp pages.rvs 'console file.rvs'

# A property that creation would refuse is found before any team is destroyed.
peer forge
expect 6 'Restore failed.' /restore=hostile.rvs
expect 0 'Save successful.' /save=after.rvs
cmp pages.rvs after.rvs

peer clear restore describe clear | diff original.txt -
expect 0 'Restore successful.' /restore=pages.rvs
peer describe | diff original.txt -

grep -aq 'level="asInvoker"' "$RV_BUILD/dist/x86/teamsnap.exe"
