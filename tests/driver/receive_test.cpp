#include "tests/driver/driver_test.h"

namespace {

struct Form {
    const char* name;
    ReceiveForm form;
    bool stackRoom;
};

void PrintTo(const Form& form, std::ostream* out)
{
    *out << form.name;
}

class Receive : public PairTest, public testing::WithParamInterface<Form> {
protected:
    Receive() { arriveAs({.splits = {20}}); }

    void arriveAs(lab::PacketShape shape)
    {
        shape.stackRoom = GetParam().stackRoom;
        primary.setHabits({.receiveForm = GetParam().form, .receiveShape = shape});
    }

    const Bytes frame = frameTo(primary.ownAddress());
};
INSTANTIATE_TEST_SUITE_P(EveryForm, Receive,
                         testing::Values(Form{"stacked", ReceiveForm::Packet, true},
                                         Form{"wrapped", ReceiveForm::Packet, false},
                                         Form{"stacked and lent", ReceiveForm::PacketLowOnResources, true},
                                         Form{"wrapped and lent", ReceiveForm::PacketLowOnResources, false},
                                         Form{"lookahead", ReceiveForm::Lookahead, true}));

TEST_P(Receive, LetsTheStackKeepOnlyWhatTheMemberCanSpare)
{
    const bool isLent = GetParam().form != ReceiveForm::Packet;
    const size_t allocations = ndis.allocationCount();
    untagged.keepsPackets = true;
    primary.receive(frame);

    EXPECT_THAT(untagged.received(), ElementsAre(frame));
    EXPECT_EQ(untagged.lastPacketStatus, isLent ? NDIS_STATUS_RESOURCES : NDIS_STATUS_SUCCESS);
    EXPECT_EQ(primary.packetsOut(), isLent ? 0 : 1);
    untagged.returnPackets();
    EXPECT_EQ(primary.packetsOut(), 0);
    EXPECT_EQ(ndis.allocationCount(), allocations);
}

TEST_P(Receive, HandsAFrameToTheFirstAdapterOfItsVlanAndToNoOther)
{
    Stack& vlan5 = team.addVirtual(5);
    Stack& vlan4095 = team.addVirtual(4095);
    Stack& secondVlan5 = team.addVirtual(5);
    Stack& secondUntagged = team.addVirtual(0);
    const auto sized = [&](size_t size) { return resized(frame, size); };

    primary.receive(sized(60));
    primary.receive(tagged(sized(61), {0, 7}));
    primary.receive(tagged(sized(62), {5, 7}));
    primary.receive(tagged(sized(63), {4095}));
    primary.receive(tagged(sized(64), {7}));

    EXPECT_THAT(untagged.received(), ElementsAre(sized(60), sized(61)));
    EXPECT_THAT(vlan5.received(), ElementsAre(sized(62)));
    EXPECT_THAT(vlan4095.received(), ElementsAre(sized(63)));
    EXPECT_THAT(secondVlan5.received(), IsEmpty());
    EXPECT_THAT(secondUntagged.received(), IsEmpty());
    EXPECT_EQ(primary.packetsOut(), 0);

    vlan5.adapter.halt();
    primary.receive(tagged(frame, {5}));
    EXPECT_THAT(secondVlan5.received(), ElementsAre(frame));
}

TEST_P(Receive, DropsAFrameWithoutAWholeHeaderInItsFirstBuffer)
{
    untagged.setFilter(NDIS_PACKET_TYPE_PROMISCUOUS);
    for (const size_t size : {0, 1, 13})
        EXPECT_TRUE(primary.receive(resized(frameTo(broadcastAddress), size)));
    for (const lab::PacketShape& shape : {lab::PacketShape{.splits = {13}}, {.splits = {0}}, {.mappable = false}}) {
        arriveAs(shape);
        EXPECT_TRUE(primary.receive(frame));
    }
    EXPECT_THAT(untagged.received(), IsEmpty());
    EXPECT_EQ(primary.packetsOut(), 0);

    arriveAs({});
    primary.receive(resized(frame, 14));
    EXPECT_THAT(untagged.received(), SizeIs(1));
}

TEST_P(Receive, CountsByDestinationAndReckonsInTheHeadersOfACoalescedFrame)
{
    untagged.setMulticastList({groupAddress(1)});
    primary.receive(resized(frame, 1514));
    primary.receive(resized(frame, 4000));
    primary.receive(frameTo(groupAddress(1), 200));
    primary.receive(frameTo(broadcastAddress, 300));

    const std::map<uint32_t, uint64_t> expected = {
        {OID_GEN_DIRECTED_FRAMES_RCV, 2},
        {OID_GEN_DIRECTED_BYTES_RCV, 5514},
        {OID_GEN_MULTICAST_FRAMES_RCV, 1},
        {OID_GEN_MULTICAST_BYTES_RCV, 200},
        {OID_GEN_BROADCAST_FRAMES_RCV, 1},
        {OID_GEN_BROADCAST_BYTES_RCV, 300},
        {OID_GEN_RCV_OK, 4},
        {OID_GEN_BYTES_RCV, 6014 + 2 * 54},
        {OID_GEN_RCV_ERROR, 0},
    };
    for (const auto& [oid, count] : expected)
        EXPECT_EQ(untagged.number(oid), count) << std::hex << oid;
}

TEST_P(Receive, GivesBackWhatAnAdapterOutsideTheTeamIndicates)
{
    Member& outsider = team.add({.maxFrameSize = 9000});
    uint32_t filter = Stack::usualFilter;
    Request request{Request::Kind::Set, OID_GEN_CURRENT_PACKET_FILTER, lab::bytesIn(filter)};
    outsider.answer(request);
    outsider.setHabits({.receiveForm = GetParam().form, .receiveShape = {.stackRoom = GetParam().stackRoom}});
    events();

    EXPECT_TRUE(outsider.receive(frameTo(broadcastAddress)));
    EXPECT_THAT(untagged.received(), IsEmpty());
    EXPECT_EQ(outsider.packetsOut(), 0);
    EXPECT_THAT(events(), IsEmpty());
}

using ReceiveRefusal = PairTest;

TEST_F(ReceiveRefusal, ComesForALookaheadWithoutAPacket)
{
    primary.setHabits({.receiveForm = ReceiveForm::LookaheadWithoutPacket});
    EXPECT_TRUE(primary.receive(frameTo(broadcastAddress)));
    EXPECT_THAT(untagged.received(), IsEmpty());
}

TEST_F(ReceiveRefusal, ComesWhenTheDescriptorsRunOutAndEndsWhenTheyAreBack)
{
    constexpr int descriptors = 2048;
    untagged.keepsPackets = true;
    for (int round = 0; round < 2; ++round) {
        primary.setHabits({.receiveShape = {.stackRoom = false}});
        for (int i = 0; i <= descriptors; ++i)
            primary.receive(frameTo(broadcastAddress));
        primary.setHabits({.receiveForm = ReceiveForm::Lookahead});
        primary.receive(frameTo(broadcastAddress));

        EXPECT_THAT(untagged.received(), SizeIs(descriptors));
        EXPECT_EQ(primary.packetsOut(), descriptors);
        EXPECT_THAT(events(), ElementsAre(LogEvent::LowMemory, LogEvent::LowMemory));
        untagged.returnPackets();
    }
}

} // namespace
