#include "tests/driver/driver_test.h"

namespace {

const lab::PacketShape noStackRoom = {.stackRoom = false};
constexpr size_t descriptorsPerPool = 2048;

/// Each test runs with packets that can be passed down as they are, and with packets that cannot.
class Send : public PairTest, public testing::WithParamInterface<bool> {
protected:
    const lab::PacketShape shape = {.stackRoom = GetParam(), .splits = {14, 30}};
};
INSTANTIATE_TEST_SUITE_P(StackRoom, Send, testing::Bool());

TEST_P(Send, PassesTheFrameOnAndCompletesWithTheStatusOfTheMember)
{
    const size_t allocations = ndis.allocationCount();
    primary.setHabits({.sends = Completion::Held});
    untagged.send(anyFrame, {}, shape);
    primary.setHabits({.sends = Completion::Held, .sendStatus = NDIS_STATUS_ADAPTER_NOT_READY});
    untagged.send(anyFrame, {}, shape);
    EXPECT_THAT(primary.sent(), ElementsAre(anyFrame));
    EXPECT_THAT(standby.sent(), IsEmpty());
    EXPECT_THAT(untagged.completions(), IsEmpty());

    primary.release(1);
    primary.release(0);
    EXPECT_THAT(untagged.completions(), ElementsAre(NDIS_STATUS_ADAPTER_NOT_READY, NDIS_STATUS_SUCCESS));
    EXPECT_EQ(ndis.allocationCount(), allocations);
    EXPECT_EQ(untagged.number(OID_GEN_XMIT_ERROR), 1u);
}

TEST_P(Send, MarksThePacketsOfAVlanAndUnmarksThemAfterwards)
{
    Stack& vlan = team.addVirtual(10);
    for (const uint16_t presetId : {0, 10}) {
        vlan.send(anyFrame, {presetId, 5}, shape);
        EXPECT_THAT(primary.sent(), ElementsAre(tagged(anyFrame, {10, 5})));
        EXPECT_THAT(vlan.completions(), ElementsAre(NDIS_STATUS_SUCCESS));
        EXPECT_EQ(vlan.lastCompletedTag, (lab::VlanTag{0, 5}));
    }

    vlan.send(anyFrame, {20}, shape);
    EXPECT_THAT(primary.sent(), IsEmpty());
    EXPECT_THAT(vlan.completions(), ElementsAre(NDIS_STATUS_FAILURE));

    untagged.send(anyFrame, {20, 3}, shape);
    EXPECT_THAT(primary.sent(), ElementsAre(tagged(anyFrame, {20, 3})));
}

TEST_P(Send, TellsTheStackHowMuchOfALargeSendHasGone)
{
    primary.onPacket = [](NDIS_PACKET& packet) {
        NDIS_PER_PACKET_INFO_FROM_PACKET(&packet, TcpLargeSendPacketInfo) = PVOID(9000);
    };
    untagged.send(anyFrame, {}, shape);
    EXPECT_EQ(untagged.lastLargeSendBytes, 9000u);
}

TEST_P(Send, CountsByDestination)
{
    untagged.send(frameTo(peerAddress, 100), {}, shape);
    untagged.send(frameTo(groupAddress(1), 200), {}, shape);
    untagged.send(frameTo(broadcastAddress, 300), {}, shape);
    untagged.send(frameTo({0xFF, 0xFF, 0, 0, 0, 1}, 400), {}, shape);
    untagged.send(frameTo(peerAddress, 1000), {}, {.stackRoom = GetParam(), .mappable = false});

    const std::map<uint32_t, uint64_t> expected = {
        {OID_GEN_DIRECTED_FRAMES_XMIT, 1},
        {OID_GEN_DIRECTED_BYTES_XMIT, 100},
        {OID_GEN_MULTICAST_FRAMES_XMIT, 1},
        {OID_GEN_MULTICAST_BYTES_XMIT, 200},
        {OID_GEN_BROADCAST_FRAMES_XMIT, 2},
        {OID_GEN_BROADCAST_BYTES_XMIT, 700},
        {OID_GEN_XMIT_OK, 4},
        {OID_GEN_BYTES_XMIT, 2000},
    };
    for (const auto& [oid, count] : expected)
        EXPECT_EQ(untagged.number(oid), count) << std::hex << oid;
}

using OwnFrame = PairTest;

TEST_F(OwnFrame, IsNotLoopedBackAndInheritsNoVlanFromItsDescriptor)
{
    Stack& vlan = team.addVirtual(10);
    for (size_t i = 0; i < descriptorsPerPool; ++i)
        vlan.send(anyFrame, {0, 5}, noStackRoom);
    standby.onPacket = [](NDIS_PACKET& packet) { EXPECT_EQ(NdisGetPacketFlags(&packet), NDIS_FLAGS_DONT_LOOPBACK); };
    untagged.setIpAddresses({anyIpAddress});
    primary.pullCable();
    advance(2s);
    EXPECT_THAT(standby.sent(), ElementsAre(gratuitousArp(primary.ownAddress(), anyIpAddress)));
}

using SendOrder = PairTest;

TEST_F(SendOrder, IsThatOfTheArray)
{
    const std::vector frames = {frameTo(peerAddress, 60), frameTo(peerAddress, 61), frameTo(peerAddress, 62)};
    untagged.sendTogether(frames);
    EXPECT_EQ(primary.sent(), frames);
}

using SendRefusal = PairTest;

TEST_F(SendRefusal, ComesWhenTheDescriptorsRunOutAndEndsWhenTheyAreBack)
{
    for (int round = 0; round < 2; ++round) {
        primary.setHabits({.sends = Completion::Held});
        for (size_t i = 0; i <= descriptorsPerPool; ++i)
            untagged.send(anyFrame, {}, noStackRoom);
        EXPECT_THAT(untagged.completions(), ElementsAre(NDIS_STATUS_RESOURCES));
        primary.releaseAll();
        EXPECT_EQ(untagged.completions(), std::vector(descriptorsPerPool, NDIS_STATUS_SUCCESS));
    }
}

TEST_F(SendRefusal, ComesBeforeTheAdapterHasBeenStarted)
{
    untagged.adapter.halt();
    untagged.onStart = [&] { untagged.send(anyFrame); };
    ndis.reconfigure();
    EXPECT_THAT(untagged.completions(), ElementsAre(NDIS_STATUS_FAILURE));
    EXPECT_THAT(primary.sent(), IsEmpty());
}

class Spread : public DriverTest {
protected:
    /// Without a distribution the key leaves "Distribution" out.
    void form(TeamType type, std::optional<DistributionType> distribution, size_t size)
    {
        lab::RegistryValues values;
        if (distribution)
            values.emplace(u"Distribution", static_cast<uint32_t>(*distribution));
        Team& team = newTeam(type, values);
        stack = &team.untagged;
        members.clear();
        while (members.size() < size)
            members.push_back(&team.add());
        advance(5s); // LACP gives up on the silent switch.
    }

    int senderFor(const Bytes& frame, const lab::PacketShape& shape = {})
    {
        return senderOf(*stack, members, frame, shape);
    }

    /// An address whose bytes, combined by exclusive or, give this value.
    static MacAddress hashingTo(uint8_t value) { return {0x10, 0x20, 0x30, 0x40, 0x40, value}; }

    Stack* stack = nullptr;
    std::vector<Member*> members;
};

TEST_F(Spread, FollowsTheModeOfTheTeam)
{
    constexpr int activeMember = 0;
    constexpr int byAddress = 1;
    constexpr int byFlow = 2; // The flow's hash is 0xF2B00F9A.
    struct Case {
        TeamType type;
        std::optional<DistributionType> distribution;
        int sender;
    };
    for (const Case mode : {Case{TeamType::SwitchIndependent, DistributionType::None, byAddress},
                            {TeamType::SwitchIndependent, std::nullopt, byAddress},
                            {TeamType::SwitchIndependent, DistributionType::AutoSelect, byFlow},
                            {TeamType::SwitchIndependent, DistributionType::MacAddress, byAddress},
                            {TeamType::Dynamic8023ad, DistributionType::None, activeMember},
                            {TeamType::Dynamic8023ad, DistributionType::AutoSelect, byFlow},
                            {TeamType::Dynamic8023ad, std::nullopt, byFlow},
                            {TeamType::Static8023ad, std::nullopt, byFlow},
                            {TeamType::Static8023ad, DistributionType::MacAddress, byAddress},
                            {TeamType::Failsafe, DistributionType::AutoSelect, activeMember},
                            {TeamType::Vlan, DistributionType::AutoSelect, activeMember}}) {
        form(mode.type, mode.distribution, 3);
        EXPECT_EQ(senderFor(tcpFrame({}, hashingTo(4))), mode.sender)
            << "type " << int(mode.type) << ", distribution "
            << (mode.distribution ? std::to_string(int(*mode.distribution)) : "missing");
    }
}

TEST_F(Spread, ByAddressUsesThreeBitsOfIt)
{
    form(TeamType::SwitchIndependent, DistributionType::MacAddress, 3);
    for (const auto& [value, sender] : {std::pair{0, 0}, {1, 1}, {2, 2}, {3, 0}, {7, 1}, {8, 0}, {0xFD, 2}})
        EXPECT_EQ(senderFor(frameTo(hashingTo(value))), sender) << value;
}

TEST_F(Spread, ByFlowHashesTcpHoweverItIsSplit)
{
    constexpr uint32_t hash = 0xF2B00F9A;
    for (const size_t size : {2, 7, 11, 13}) {
        form(TeamType::SwitchIndependent, DistributionType::AutoSelect, size);
        const int sender = static_cast<int>(hash % size);
        EXPECT_EQ(senderFor(tcpFrame()), sender);
        EXPECT_EQ(senderFor(resized(tcpFrame(), 54)), sender);
        EXPECT_EQ(senderFor(tcpFrame(), {.splits = {1, 14, 14, 27, 35, 53}}), sender);
        EXPECT_EQ(senderFor(tcpFrame({.source = 0x0A000002, .destination = 0x0A000001})), sender);
        EXPECT_EQ(senderFor(patched(tcpFrame(), 20, {0x40})), sender) << "do not fragment";
    }

    std::set<int> senders;
    for (uint16_t port = 1; port <= 200; ++port)
        senders.insert(senderFor(tcpFrame({.sourcePort = port})));
    EXPECT_THAT(senders, SizeIs(members.size()));
}

TEST_F(Spread, ByFlowFallsBackToTheAddress)
{
    form(TeamType::SwitchIndependent, DistributionType::AutoSelect, 13);
    const MacAddress to = hashingTo(3);
    const Bytes tcp = tcpFrame({}, to);
    ASSERT_NE(senderFor(tcp), 3);
    const std::map<std::string, Bytes> others = {
        {"not IPv4", patched(tcp, 12, {0x86, 0xDD})},
        {"IP options", patched(tcp, 14, {0x46})},
        {"more fragments", patched(tcp, 20, {0x20})},
        {"late fragment", patched(tcp, 20, {0x01})},
        {"UDP", patched(tcp, 23, {17})},
        {"53 bytes", resized(tcp, 53)},
        {"no source", tcpFrame({.source = 0}, to)},
        {"no destination", tcpFrame({.destination = 0}, to)},
        {"no source port", tcpFrame({.sourcePort = 0}, to)},
        {"no destination port", tcpFrame({.destinationPort = 0}, to)},
        {"only an address", resized(tcp, 6)},
    };
    for (const auto& [what, frame] : others)
        EXPECT_EQ(senderFor(frame), 3) << what;

    EXPECT_EQ(senderFor(resized(tcp, 5)), 0);
    EXPECT_EQ(senderFor({}), 0);
    EXPECT_EQ(senderFor(tcp, {.mappable = false}), 0);
}

TEST_F(Spread, SwitchIndependentGivesAFrameTheSourceOfAMemberThatIsNotActive)
{
    const Bytes toActive = frameTo(hashingTo(0));
    const Bytes toOther = frameTo(hashingTo(1));
    form(TeamType::SwitchIndependent, DistributionType::MacAddress, 2);
    stack->sendTogether({toActive, toOther});
    stack->send(toOther, {}, {.splits = {13}});
    EXPECT_THAT(members[0]->sent(), ElementsAre(toActive));
    EXPECT_THAT(members[1]->sent(), ElementsAre(withSource(toOther, members[1]->ownAddress()), toOther));

    form(TeamType::Static8023ad, DistributionType::MacAddress, 2);
    stack->send(toOther);
    EXPECT_THAT(members[1]->sent(), ElementsAre(toOther));
}

TEST_F(Spread, MovesTheLastMemberIntoThePlaceOfOneThatFails)
{
    form(TeamType::SwitchIndependent, DistributionType::MacAddress, 3);
    members[0]->pullCable();
    EXPECT_EQ(senderFor(frameTo(hashingTo(0))), 2);
    EXPECT_EQ(senderFor(frameTo(hashingTo(1))), 1);
}

} // namespace
