#!/usr/bin/env bash
# wire_test.sh TEAMWIRE SCENARIO: the driver between Linux's TCP/IP and Open vSwitch.
set -euo pipefail
export PATH=$PATH:/usr/sbin:/sbin
teamwire=$1
scenario=$2

# The test is the first process of its own namespaces, so its end takes everything that it made with it.
if [ $$ -ne 1 ]; then
    isolate=(unshare --net --mount --pid --fork --kill-child --mount-proc)
    [ "$EUID" -eq 0 ] || isolate+=(--map-root-user)
    "${isolate[@]}" ip tuntap add mode tap && exec "${isolate[@]}" "$0" "$@"
    echo "!!! NOT TESTED: network namespaces with TAP devices cannot be made here. Run ./test wire as root."
    [ "${CI:-}" = true ] && exit 1 || exit 77
fi

. "$(dirname "$0")/network.sh"
mount -t tmpfs none /run
cd /run
export HOME=/run TMPDIR=/run
touch team.log

pings() { on team ping -c 1 -W 1 "$@"; }
logged() { grep -q "$1" team.log; }

echoes() {
    on team socat -t 60 - "TCP:10.0.$1.2:7" <sample | cmp -s - sample
}

check_every_vlan_carries_traffic() {
    local vlan
    for vlan in "${vlans[@]}"; do
        eventually "the peer on VLAN $vlan answers a ping" pings "10.0.$vlan.2"
        echoes "$vlan" || fail "TCP on VLAN $vlan"
    done
}

check_vlans_stay_apart() {
    ! pings -I tap20 10.0.10.2 >/dev/null || fail "VLAN 20 reached the peer of VLAN 10"
    ! pings -I tap0 10.0.10.2 >/dev/null || fail "untagged traffic reached the peer of VLAN 10"

    # The byte counts tell these large broadcasts from any stray ARP.
    local vlan size=1400 before=()
    for vlan in "${vlans[@]}"; do before[vlan]=$(counter "tap$vlan" rx_bytes); done
    heard() { [ $(($(counter "tap$1" rx_bytes) - before[$1])) -ge $size ]; }
    on peer10 ping -b -c 3 -i 0.2 -W 0.2 -s $size 10.0.10.255 >/dev/null 2>&1 || true
    eventually "a broadcast on VLAN 10 reaches its adapter" heard 10
    ! heard 0 && ! heard 20 || fail "a broadcast on VLAN 10 reached another adapter"
}

check_flows_use_every_member() {
    local n before=()
    for n in "${cables[@]}"; do before[n]=$(counter "member$n" tx_bytes); done
    for n in {1..48}; do echoes 0 || fail "TCP flow $n"; done
    for n in "${cables[@]}"; do
        [ $(($(counter "member$n" tx_bytes) - before[n])) -ge "$(stat -c %s sample)" ] || fail "no flow used member $n"
    done
    echo "ok: the flows use every member"
}

# check_transfer_survives_cables COMMAND: the command tells when the team is whole again.
check_transfer_survives_cables() {
    local n transfer
    touch echoed
    until [ -e enough ]; do
        head -c 32K /dev/urandom
        sleep 0.01
    done | tee sent | on team socat -t 60 - TCP:10.0.0.2:7 >echoed &
    transfer=$!

    # Only data that is sent after a change shows that the transfer has outlived it.
    has_echoed() { [ "$(stat -c %s echoed)" -ge "$1" ]; }
    goes_on() { eventually "the transfer goes on $1" has_echoed $(($(stat -c %s sent) + 500000)); }
    eventually "the transfer has begun" has_echoed 1
    for n in "${cables[@]}"; do
        pull_cable "$n"
        goes_on "without cable $n"
        plug_cable "$n"
        eventually "the team is whole again" "$1"
        goes_on "with cable $n back"
    done

    touch enough
    wait $transfer || fail "the transfer broke off"
    [ "$(sha256sum <sent)" = "$(sha256sum <echoed)" ] || fail "the transfer was damaged"
    echo "ok: $(stat -c %s sent) bytes came back intact"
}

# start_capture FILTER: of what the team sends to the switch.
start_capture() {
    dumpcap -q -f "inbound and ($1)" "${cables[@]/#/-iport}" -w capture 2>capture.log &
    capture_process=$!
    eventually "the capture runs" grep -q '^File:' capture.log
}

# check_capture_decodes DISPLAY_FILTER
check_capture_decodes() {
    decode() { tshark -n -r capture -Y "$1" 2>/dev/null; }
    decodes() { [ -n "$(decode "$1")" ]; }
    eventually "tshark finds '$1'" decodes "$1"
    kill $capture_process
    wait $capture_process || true
    ! decodes '_ws.malformed || _ws.expert.severity >= warning' || fail "tshark complains: $(decode _ws.expert)"
}

switch_has_every_member() {
    local report
    report=$(ovs-appctl lacp/show bond)
    [ "$(grep -c 'current attached' <<<"$report")" -eq ${#cables[@]} ] &&
        [ "$(grep -c 'partner state:.* distributing' <<<"$report")" -eq ${#cables[@]} ]
}

switch_has_every_link() {
    [ "$(ovs-vsctl --bare --columns=link_state list interface "${cables[@]/#/port}" | grep -cx up)" -eq ${#cables[@]} ]
}

# start_lacp_team SWITCH_MODE TEAM_MODE
start_lacp_team() {
    use_bond lacp="$1" bond_mode=balance-tcp other_config:lacp-time=fast
    start_capture 'ether proto 0x8809'
    start_team TeamType=3 LacpMode="$2"
    eventually "the switch reports every member attached" switch_has_every_member
    check_capture_decodes 'lacp.actor.state.distributing == 1'
    check_every_vlan_carries_traffic
}

scenario_failsafe() {
    use_separate_ports
    start_capture arp
    start_team TeamType=1 Failback=1 'PrimaryGuid={member0}'
    check_every_vlan_carries_traffic
    check_vlans_stay_apart
    check_transfer_survives_cables switch_has_every_link
    logged 0x8001100E && logged 0x4001100F || fail "the failover and the failback were not logged"
    check_capture_decodes 'arp.isgratuitous && arp.src.proto_ipv4 == 10.0.0.1'
}

scenario_switch_independent() {
    use_separate_ports
    start_team TeamType=5 Distribution=1
    check_every_vlan_carries_traffic
    check_flows_use_every_member
    check_transfer_survives_cables switch_has_every_link
}

scenario_lacp_active() {
    start_lacp_team passive 0
    check_vlans_stay_apart
    check_flows_use_every_member
    check_transfer_survives_cables switch_has_every_member
}

scenario_lacp_passive() {
    start_lacp_team active 1
}

scenario_static() {
    use_bond lacp=off bond_mode=balance-slb other_config:all-members-active=true
    start_team TeamType=2
    check_every_vlan_carries_traffic
    check_flows_use_every_member
}

head -c 100K /dev/urandom >sample
build_network
"scenario_$scenario"
stop_team
