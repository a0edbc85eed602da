# The network of the wire tests. Sourced by wire_test.sh, inside namespaces that go when the test ends.
#
#   namespace "team"                 this namespace          namespaces "peer0", "peer10", "peer20"
#   tap0 tap10 tap20                 Open vSwitch
#   teamwire  member0..2 ========== port0..2    access0, 10, 20 ---------- eth
#
# VLAN n is 10.0.n.0/24, with 0 for untagged traffic. The team is .1 and the peer .2.

vlans=(0 10 20)
cables=(0 1 2)

fail() {
    echo "FAILED: $*"
    cat team.log
    ovs-appctl bond/show
    ovs-appctl lacp/show
    exit 1
}

# eventually WHAT COMMAND...
eventually() {
    local deadline=$((SECONDS + 90))
    until "${@:2}" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || fail "timed out waiting until $1"
        sleep 0.1
    done
    echo "ok: $1"
}

on() { ip netns exec "$@"; }

# Without IPv6 nothing is sent that the test has not asked for.
new_namespace() {
    ip netns add "$1"
    on "$1" sh -c 'cd /proc/sys/net; [ ! -d ipv6 ] || echo 1 >ipv6/conf/default/disable_ipv6'
}

# cable NAMESPACE INTERFACE SWITCH_PORT
cable() {
    ip link add "$3" type veth peer name "$2" netns "$1"
    [ ! -d /proc/sys/net/ipv6 ] || echo 1 >"/proc/sys/net/ipv6/conf/$3/disable_ipv6"
    ip link set "$3" up
    ip -n "$1" link set "$2" up
}

start_switch() {
    export OVS_RUNDIR=$PWD OVS_LOGDIR=$PWD OVS_DBDIR=$PWD OVS_SYSCONFDIR=$PWD
    ovsdb-tool create conf.db
    ovsdb-server conf.db --remote=punix:db.sock --pidfile --detach --no-chdir -vconsole:off -vsyslog:off
    ovs-vsctl --no-wait init
    ovs-vswitchd --disable-system --pidfile --detach --no-chdir -vconsole:off -vsyslog:off
    ovs-vsctl add-br switch -- set bridge switch datapath_type=netdev
}

add_peer() {
    local vlan=$1
    new_namespace "peer$vlan"
    cable "peer$vlan" eth "access$vlan"
    # The switch's userspace datapath passes on frames as it finds them, so they have to be complete.
    on "peer$vlan" ethtool -K eth tx off >/dev/null
    ip -n "peer$vlan" address add "10.0.$vlan.2/24" dev eth
    ovs-vsctl add-port switch "access$vlan" tag="$vlan"
    on "peer$vlan" socat -t 60 TCP-LISTEN:7,fork,backlog=64 EXEC:cat &
}

build_network() {
    local vlan n
    start_switch
    new_namespace team
    for n in "${cables[@]}"; do cable team "member$n" "port$n"; done
    for vlan in "${vlans[@]}"; do add_peer "$vlan"; done
}

use_separate_ports() {
    local n
    for n in "${cables[@]}"; do ovs-vsctl add-port switch "port$n"; done
}

# use_bond SETTING...
use_bond() {
    ovs-vsctl add-bond switch bond "${cables[@]/#/port}" "$@"
}

# start_team NAME=VALUE...
start_team() {
    local vlan options=("${cables[@]/#/--member member}" "${@/#/--set }")
    ip netns exec team "$teamwire" ${options[*]} --virtual tap0 --virtual tap10:10 --virtual tap20:20 >team.log &
    team_process=$!
    eventually "teamwire is ready" grep -qx ready team.log
    for vlan in "${vlans[@]}"; do
        ip -n team address add "10.0.$vlan.1/24" dev "tap$vlan"
        ip -n team link set "tap$vlan" up
    done
}

stop_team() {
    kill -TERM $team_process
    wait $team_process || fail "teamwire ended with $?"
}

pull_cable() { ip link set "port$1" down; }
plug_cable() { ip link set "port$1" up; }

# counter INTERFACE NAME, in the team's namespace
counter() { on team cat "/sys/class/net/$1/statistics/$2"; }
