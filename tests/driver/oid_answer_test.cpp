// What a virtual adapter answers to queries and sets.
#include "tests/driver/driver_test.h"

namespace {

const Answer notSupported = {NDIS_STATUS_NOT_SUPPORTED};

Answer withoutBuffer(Answer answer)
{
    answer.buffer.clear();
    return answer;
}

using Query = PairTest;

TEST_F(Query, IsAnsweredFromTheTeamAndCutToAShortBuffer)
{
    const std::map<uint32_t, Bytes> answers = {
        {OID_GEN_MEDIA_SUPPORTED, words({0})},
        {OID_GEN_MEDIA_IN_USE, words({0})},
        {OID_GEN_MAXIMUM_FRAME_SIZE, words({1500})},
        {OID_GEN_MAXIMUM_TOTAL_SIZE, words({1514})},
        {OID_GEN_LINK_SPEED, words({gigabit, 0})},
        {OID_GEN_VENDOR_ID, words({0x5A3E})},
        {OID_GEN_VENDOR_DESCRIPTION, bytesOf(std::to_array("Ravelo Inc"))},
        {OID_GEN_VENDOR_DRIVER_VERSION, words({1})},
        {OID_GEN_DRIVER_VERSION, {2, 5}},
        {OID_GEN_CURRENT_PACKET_FILTER, words({Stack::usualFilter})},
        {OID_GEN_MAC_OPTIONS, words({0x24D})},
        {OID_GEN_MEDIA_CONNECT_STATUS, words({0})},
        {OID_GEN_RCV_ERROR, words({0, 0})},
        {OID_802_3_PERMANENT_ADDRESS, bytesOf(primary.ownAddress())},
        {OID_802_3_CURRENT_ADDRESS, bytesOf(primary.ownAddress())},
        {OID_802_3_MAXIMUM_LIST_SIZE, words({32})},
    };
    primary.onRequest = [](Request&) { return NDIS_STATUS_FAILURE; };
    for (const auto& [oid, bytes] : answers) {
        SCOPED_TRACE(oid);
        const auto size = static_cast<uint32_t>(bytes.size());
        EXPECT_EQ(untagged.query(oid, Bytes(size)), answered(bytes));
        EXPECT_EQ(untagged.query(oid, Bytes(size / 2)),
                  (Answer{NDIS_STATUS_BUFFER_TOO_SHORT, size / 2, size, resized(bytes, size / 2)}));
        EXPECT_EQ(untagged.query(oid, {}), (Answer{NDIS_STATUS_BUFFER_TOO_SHORT, 0, size}));
    }
}

TEST_F(Query, ListsTheSupportedOidsOnceEach)
{
    const Answer answer = untagged.query(OID_GEN_SUPPORTED_LIST, Bytes(1000));
    ASSERT_EQ(answer.bytesDone, 408u);
    std::array<uint32_t, 102> oids = {};
    std::memcpy(oids.data(), answer.buffer.data(), sizeof oids);

    EXPECT_THAT(std::set(oids.begin(), oids.end()), SizeIs(oids.size()));
    const std::map<size_t, uint32_t> landmarks = {
        {0, OID_GEN_SUPPORTED_LIST}, {21, OID_GEN_XMIT_OK},    {28, OID_802_3_PERMANENT_ADDRESS},
        {53, OID_PNP_CAPABILITIES},  {60, VendorOid::Command}, {90, OID_TCP_TASK_OFFLOAD},
        {101, 0xFF010141},
    };
    for (const auto& [place, oid] : landmarks)
        EXPECT_EQ(oids.at(place), oid) << place;
}

TEST_F(Query, IsNotSupportedForPowerManagementNorForRssThatIsOff)
{
    primary.onRequest = [](Request&) { return NDIS_STATUS_SUCCESS; };
    for (const uint32_t oid : {OID_PNP_CAPABILITIES, OID_PNP_QUERY_POWER, OID_PNP_ENABLE_WAKE_UP,
                               OID_GEN_RECEIVE_SCALE_CAPABILITIES, OID_GEN_RECEIVE_SCALE_PARAMETERS})
        EXPECT_EQ(withoutBuffer(untagged.query(oid, Bytes(400))), notSupported) << oid;
}

TEST_F(Query, IsForwardedToThePreferredPrimaryWithItsByteCounts)
{
    primary.pullCable();
    standby.refuse(OID_GEN_MAXIMUM_LOOKAHEAD, NDIS_STATUS_FAILURE);
    for (const Completion when : {Completion::AtOnce, Completion::Early, Completion::Later}) {
        primary.setHabits({.requests = when});
        EXPECT_EQ(untagged.query(OID_GEN_MAXIMUM_LOOKAHEAD, Bytes(4)), answered(words({1500})));
        EXPECT_EQ(untagged.query(OID_GEN_MAXIMUM_LOOKAHEAD, Bytes(2)),
                  (Answer{NDIS_STATUS_BUFFER_TOO_SHORT, 0, 4, Bytes(2)}));
    }

    primary.intercept(Request::Kind::Query, OID_GEN_HARDWARE_STATUS, [](Request& request) {
        request.bytesDone = 5000;
        return NDIS_STATUS_SUCCESS;
    });
    EXPECT_EQ(untagged.query(OID_GEN_HARDWARE_STATUS, Bytes(4)).bytesDone, 4u) << "never more than the buffer holds";
}

TEST_F(Query, DescribesTheTaskOffloadOfTheTeam)
{
    const auto header = [](uint32_t version, uint32_t firstTask) {
        return words({version, 28, 0, firstTask, 2, 0, 0});
    };
    const auto checksum = [](uint32_t nextTask) { return words({1, 24, 0, nextTask, 16, 0x1C, 0x1C, 0, 0}); };
    const Bytes largeSend = words({1, 24, 2, 0, 16, 0, 64000, 2, 1});

    EXPECT_EQ(untagged.query(OID_TCP_TASK_OFFLOAD, resized(header(1, 0), 100)),
              answered(header(1, 28) + checksum(36) + largeSend));
    EXPECT_EQ(withoutBuffer(untagged.query(OID_TCP_TASK_OFFLOAD, resized(header(1, 0), 99))),
              (Answer{NDIS_STATUS_BUFFER_TOO_SHORT, 0, 100}));
    EXPECT_EQ(untagged.query(OID_TCP_TASK_OFFLOAD, resized(header(2, 77), 100)),
              (Answer{NDIS_STATUS_NOT_SUPPORTED, 0, 0, resized(header(2, 0), 100)}));

    Team& plain = newTeam(TeamType::Failsafe, {}, {{u"*LsoV1IPv4", 0u}});
    plain.add({.largeSendMaxSize = 0});
    EXPECT_EQ(plain.untagged.query(OID_TCP_TASK_OFFLOAD, resized(header(1, 0), 64)),
              answered(header(1, 28) + checksum(0)));
}

TEST_F(Query, IsRefusedWhileSixtyFourAreOutstanding)
{
    std::array<uint32_t, 65> values = {};
    std::array<lab::VirtualAdapter::PendingRequest, 65> requests = {};
    primary.setHabits({.requests = Completion::Held});
    for (size_t i = 0; i < requests.size(); ++i) {
        static_cast<Request&>(requests[i]) = {Request::Kind::Query, OID_GEN_MAXIMUM_LOOKAHEAD, lab::bytesIn(values[i])};
        untagged.adapter.submit(requests[i]);
        scheduler.settle();
    }
    EXPECT_FALSE(requests.front().done);
    EXPECT_EQ(requests.back().status, NDIS_STATUS_RESOURCES);

    primary.releaseAll();
    scheduler.settle();
    EXPECT_EQ(std::count(values.begin(), values.end(), 1500), 64);
    EXPECT_TRUE(untagged.isConnected());
}

using Set = PairTest;

TEST_F(Set, ChecksItsBufferAndChangesNothingWhenItFails)
{
    struct Case {
        uint32_t oid;
        Bytes buffer;
        Answer answer;
    };
    const Bytes oneAddress = ipAddressList({anyIpAddress});
    const std::vector<Case> cases = {
        {OID_GEN_CURRENT_PACKET_FILTER, Bytes(3), {NDIS_STATUS_INVALID_LENGTH}},
        {OID_GEN_CURRENT_PACKET_FILTER, Bytes(8), {NDIS_STATUS_INVALID_LENGTH}},
        {OID_GEN_CURRENT_PACKET_FILTER, words({0x30}), {NDIS_STATUS_NOT_SUPPORTED, 4}},
        {OID_802_3_MULTICAST_LIST, Bytes(7), {NDIS_STATUS_INVALID_LENGTH}},
        {OID_GEN_NETWORK_LAYER_ADDRESSES, Bytes(5), {NDIS_STATUS_INVALID_LENGTH}},
        {OID_GEN_NETWORK_LAYER_ADDRESSES, {0, 0, 0, 0, 6, 0}, {NDIS_STATUS_INVALID_PARAMETER}},
        {OID_GEN_NETWORK_LAYER_ADDRESSES, resized(oneAddress, 9), {NDIS_STATUS_BUFFER_TOO_SHORT}},
        {OID_GEN_NETWORK_LAYER_ADDRESSES, resized(oneAddress, 25), {NDIS_STATUS_BUFFER_TOO_SHORT}},
        {OID_GEN_NETWORK_LAYER_ADDRESSES, patched(oneAddress, 0, words({INT32_MAX})), {NDIS_STATUS_BUFFER_TOO_SHORT}},
        // An IPv4 entry whose own length ends before its address.
        {OID_GEN_NETWORK_LAYER_ADDRESSES, resized(patched(oneAddress, 6, {7}), 17), {NDIS_STATUS_BUFFER_TOO_SHORT}},
        {OID_GEN_CURRENT_LOOKAHEAD, words({128}), {NDIS_STATUS_SUCCESS, 4}},
        {OID_TCP_TASK_OFFLOAD, Bytes(28), {NDIS_STATUS_SUCCESS, 28}},
        {OID_PNP_SET_POWER, words({4}), {NDIS_STATUS_SUCCESS}},
        {OID_GEN_RECEIVE_SCALE_PARAMETERS, Bytes(28), notSupported},
        {VendorOid::AdoptTeamAddress, Bytes(6), notSupported},
    };
    int requestsPassedOn = 0;
    primary.onRequest = [&](Request&) {
        ++requestsPassedOn;
        return std::nullopt;
    };
    for (const Case& set : cases)
        EXPECT_EQ(untagged.set(set.oid, set.buffer), set.answer) << "case " << &set - cases.data();
    EXPECT_EQ(requestsPassedOn, 0);
    EXPECT_EQ(untagged.number(OID_GEN_CURRENT_PACKET_FILTER), Stack::usualFilter);
    primary.onRequest = nullptr;
}

} // namespace
