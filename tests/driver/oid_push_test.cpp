// The settings that a team merges over its virtual adapters and pushes to its members.
#include "tests/driver/driver_test.h"

namespace {

std::vector<MacAddress> groups(uint8_t first, uint8_t count)
{
    std::vector<MacAddress> list;
    while (list.size() < count)
        list.push_back(groupAddress(first + list.size()));
    return list;
}

class Push : public PairTest {
protected:
    Stack& vlan = team.addVirtual(5);
};

TEST_F(Push, GivesEveryMemberTheUnionOfTheFiltersOnlyWhenItGrows)
{
    constexpr uint32_t all = Stack::usualFilter | NDIS_PACKET_TYPE_PROMISCUOUS;
    standby.sets(OID_GEN_CURRENT_PACKET_FILTER);
    EXPECT_EQ(vlan.setFilter(NDIS_PACKET_TYPE_PROMISCUOUS), (Answer{NDIS_STATUS_SUCCESS, 4}));
    vlan.setFilter(NDIS_PACKET_TYPE_DIRECTED);

    EXPECT_THAT(standby.sets(OID_GEN_CURRENT_PACKET_FILTER), ElementsAre(words({all})));
    EXPECT_EQ(primary.settings().packetFilter, all);
    EXPECT_EQ(vlan.number(OID_GEN_CURRENT_PACKET_FILTER), NDIS_PACKET_TYPE_DIRECTED);
}

TEST_F(Push, MergesTheMulticastListsInTheOrderOfTheAdapters)
{
    vlan.setMulticastList({groupAddress(1), groupAddress(2)});
    untagged.setMulticastList({groupAddress(3), groupAddress(2)});
    for (const Member* member : {&primary, &standby})
        EXPECT_THAT(member->settings().multicastList, ElementsAre(groupAddress(3), groupAddress(2), groupAddress(1)));

    vlan.setMulticastList({});
    EXPECT_FALSE(primary.receive(frameTo(groupAddress(1))));
}

TEST_F(Push, TakesAllMulticastForAsLongAsTheListOverflows)
{
    EXPECT_EQ(untagged.setMulticastList(groups(0, 40)), (Answer{NDIS_STATUS_SUCCESS, 192}));
    EXPECT_EQ(standby.settings().multicastList, groups(0, 32));
    EXPECT_EQ(standby.settings().packetFilter, Stack::usualFilter);

    standby.sets(OID_802_3_MULTICAST_LIST);
    vlan.setMulticastList(groups(31, 2));
    EXPECT_THAT(standby.sets(OID_802_3_MULTICAST_LIST), IsEmpty());
    EXPECT_EQ(standby.settings().packetFilter, Stack::usualFilter | NDIS_PACKET_TYPE_ALL_MULTICAST);
    EXPECT_EQ(untagged.teamInfo().forcedPacketFilter, NDIS_PACKET_TYPE_ALL_MULTICAST);

    untagged.setMulticastList({});
    EXPECT_EQ(standby.settings().multicastList, groups(31, 2));
    EXPECT_EQ(standby.settings().packetFilter, Stack::usualFilter);
}

TEST_F(Push, TakesAllMulticastWhenAMemberRefusesTheList)
{
    primary.refuse(OID_802_3_MULTICAST_LIST, NDIS_STATUS_MULTICAST_FULL);
    untagged.setMulticastList({groupAddress(1)});
    EXPECT_TRUE(primary.receive(frameTo(groupAddress(1))));
    EXPECT_THAT(standby.settings().multicastList, ElementsAre(groupAddress(1)));
}

TEST_F(Push, KeepsTheLacpAddressInTheListOfAn8023adTeam)
{
    Team& lacp = newTeam(TeamType::Dynamic8023ad);
    const Member& first = lacp.add();
    lacp.untagged.setMulticastList({groupAddress(1)});
    EXPECT_THAT(first.settings().multicastList, ElementsAre(slowProtocolsAddress, groupAddress(1)));
    lacp.untagged.setMulticastList({});
    EXPECT_THAT(first.settings().multicastList, ElementsAre(slowProtocolsAddress));
    EXPECT_THAT(lacp.add().settings().multicastList, ElementsAre(slowProtocolsAddress));
}

TEST_F(Push, MergesUpToEightIpAddresses)
{
    const auto pushed = [](const std::vector<uint32_t>& addresses) {
        return ElementsAre(resized(ipAddressList(addresses), 12 + 22 * addresses.size()));
    };
    vlan.setIpAddresses({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    EXPECT_THAT(standby.sets(OID_GEN_NETWORK_LAYER_ADDRESSES), pushed({1, 2, 3, 4, 5, 6, 7, 8}));

    const Bytes otherThenTwo = patched(ipAddressList({30, 20, 2}), 8, {23});
    EXPECT_EQ(untagged.set(OID_GEN_NETWORK_LAYER_ADDRESSES, otherThenTwo), (Answer{NDIS_STATUS_SUCCESS, 66}));
    EXPECT_THAT(standby.sets(OID_GEN_NETWORK_LAYER_ADDRESSES), pushed({20, 2, 1, 3, 4, 5, 6, 7}));

    // The count is signed: one below 0 names no address, whatever entries follow it.
    const Bytes negativeCount = patched(ipAddressList({40}), 0, words({uint32_t(-1)}));
    EXPECT_EQ(vlan.set(OID_GEN_NETWORK_LAYER_ADDRESSES, negativeCount), (Answer{NDIS_STATUS_SUCCESS, 26}));
    EXPECT_THAT(standby.sets(OID_GEN_NETWORK_LAYER_ADDRESSES), pushed({20, 2}));

    vlan.setIpAddresses({});
    EXPECT_THAT(standby.sets(OID_GEN_NETWORK_LAYER_ADDRESSES), pushed({20, 2}));
    untagged.setIpAddresses({});
    EXPECT_THAT(standby.sets(OID_GEN_NETWORK_LAYER_ADDRESSES), pushed({}));
}

class Rss : public DriverTest {
protected:
    static constexpr uint32_t oid = OID_GEN_RECEIVE_SCALE_PARAMETERS;
    static constexpr uint32_t toeplitzOverTcp = 0x301;
    static constexpr uint32_t disabled = 0x10;

    struct Header {
        uint32_t flags = 0;
        uint32_t hash = toeplitzOverTcp;
        uint32_t tableSize = 128;
        uint32_t tableOffset = 28;
        uint32_t keySize = 40;
        uint32_t keyOffset = tableOffset + tableSize;
    };

    static Bytes bytes(const Header& h)
    {
        return words({0x001C0189, h.flags, h.hash, h.tableSize, h.tableOffset, h.keySize, h.keyOffset});
    }
    /// As a protocol sets it: the table comes first.
    static Bytes given(const Header& h) { return bytes(h) + Bytes(h.tableSize, 0x77) + Bytes(h.keySize, 0x4B); }
    /// As the members get it: the key comes first.
    static Bytes pushed(Header h)
    {
        h.tableOffset = 68;
        h.keyOffset = 28;
        return bytes(h) + Bytes(h.keySize, 0x4B) + resized(Bytes(h.tableSize, 0x77), 256) + words({h.hash & 0xFF00, 0});
    }

    Team& team = newTeam(TeamType::Failsafe, {}, {{u"*RSS", 1u}, {u"MaxStatusRings", 3u}});
    Stack& first = team.untagged;
    Member& member = team.add();
};

TEST_F(Rss, BelongsToTheFirstAdapterAlone)
{
    EXPECT_EQ(first.query(OID_GEN_RECEIVE_SCALE_CAPABILITIES, Bytes(16)),
              answered(words({0x00100188, 0x03000101, 8, 3})));
    member.intercept(Request::Kind::Query, oid, [](Request& request) { return lab::answerWith(request, Bytes{42}); });
    EXPECT_EQ(first.number(oid), 42u);

    Stack& second = team.addVirtual(5);
    EXPECT_EQ(second.query(OID_GEN_RECEIVE_SCALE_CAPABILITIES, Bytes(16)).status, NDIS_STATUS_NOT_SUPPORTED);
    EXPECT_EQ(second.query(oid, Bytes(16)).status, NDIS_STATUS_NOT_SUPPORTED);
    EXPECT_EQ(second.set(oid, given({})).status, NDIS_STATUS_NOT_SUPPORTED);
}

TEST_F(Rss, GivesWayToConnectionOffloadInAFailsafeTeam)
{
    for (const TeamType type : {TeamType::Failsafe, TeamType::SwitchIndependent}) {
        Team& other = newTeam(type, {}, {{u"*RSS", 1u}, {u"*TCPConnectionOffloadIPv4", 1u}});
        other.add();
        EXPECT_EQ(other.untagged.query(OID_GEN_RECEIVE_SCALE_CAPABILITIES, Bytes(16)).status,
                  type == TeamType::Failsafe ? NDIS_STATUS_NOT_SUPPORTED : NDIS_STATUS_SUCCESS);
    }
}

TEST_F(Rss, ParametersReachTheMembersInTheLayoutOfTheTeam)
{
    EXPECT_EQ(first.set(oid, given({})), (Answer{NDIS_STATUS_SUCCESS, 196}));
    first.set(oid, given({.tableSize = 512}));
    first.set(oid, given({.hash = 0x1000, .tableSize = 256}));
    EXPECT_THAT(member.sets(oid), ElementsAre(pushed({}), pushed({.tableSize = 256}),
                                              pushed({.flags = disabled, .hash = 0x1000, .tableSize = 256})));
}

TEST_F(Rss, AJoiningMemberGetsWhatEveryMemberLastAccepted)
{
    first.set(oid, given({}));
    Member& second = team.add();
    second.refuse(oid, NDIS_STATUS_FAILURE);
    first.set(oid, given({.hash = 0x101}));
    EXPECT_THAT(member.sets(oid), ElementsAre(pushed({}), pushed({.hash = 0x101})));
    EXPECT_THAT(team.add().sets(oid), ElementsAre(pushed({})));

    Member& unwilling = newAdapter();
    unwilling.refuse(oid, NDIS_STATUS_FAILURE);
    team.bind(unwilling);
    EXPECT_EQ(first.memberInfo(unwilling.guid()).joinStatus, JoinStatus::SyncFailed);
    EXPECT_EQ(entry(LogEvent::JoinFailedOnProperty).data, words({oid, uint32_t(NDIS_STATUS_FAILURE)}));
}

TEST_F(Rss, RefusesParametersThatDoNotFitOrMakeNoSense)
{
    for (const Bytes& outOfBounds :
         {Bytes(27), resized(given({}), 195), given({.tableOffset = 69, .keyOffset = 28}),
          given({.tableOffset = 0xFFFFFFF0, .keyOffset = 28}), given({.keyOffset = 0xFFFFFFF0})})
        EXPECT_EQ(first.set(oid, outOfBounds), (Answer{NDIS_STATUS_INVALID_LENGTH, 0, 28}));
    for (const uint32_t hash : {0x302, 0x001, 0x701})
        EXPECT_EQ(first.set(oid, given({.hash = hash})), Answer{NDIS_STATUS_INVALID_PARAMETER}) << hash;
    for (const uint32_t keySize : {41, 4000})
        EXPECT_EQ(first.set(oid, given({.keySize = keySize})), Answer{NDIS_STATUS_INVALID_PARAMETER});
    EXPECT_THAT(member.sets(oid), IsEmpty());
}

} // namespace
