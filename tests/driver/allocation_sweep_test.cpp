// Fails each allocation of the driver's life in turn. The checker and ASan are the judges.
#include "tests/driver/driver_test.h"

namespace {

constexpr size_t shardCount = 4;

struct Life {
    size_t allocations;
    bool carriedTraffic;
};

/// The team is an 802.3ad one, because that allocates all that the others do, and more.
Life liveWithFailureOf(size_t allocation)
{
    Rig rig(Rig::Start::Unloaded);
    rig.host.onFault = [=](const std::string& fault) { ADD_FAILURE() << "allocation " << allocation << ", " << fault; };
    rig.ndis.failAllocation(allocation);
    if (rig.host.load() != NDIS_STATUS_SUCCESS)
        return {rig.ndis.allocationCount(), false};

    Team& team = rig.newTeam(TeamType::Dynamic8023ad, {withOwnAddress}, {{u"*JumboPacket", 1514u}});
    Member& first = team.add();
    Member& second = team.add();
    Stack& vlan = team.addVirtual(5);
    rig.advance(3500ms);

    vlan.setMulticastList({groupAddress(1)});
    vlan.setIpAddresses({anyIpAddress});
    vlan.teamInfo();
    vlan.send(anyFrame, {}, {.stackRoom = false});
    second.setHabits({.receiveShape = {.stackRoom = false}});
    second.receive(tagged(frameTo(groupAddress(1)), {5}));
    const bool carriedTraffic = vlan.received().size() == 1 && vlan.completions() == std::vector{NDIS_STATUS_SUCCESS};
    EXPECT_EQ(second.packetsOut(), 0);

    rig.unbind(first);
    rig.ndis.unload();
    return {rig.ndis.allocationCount(), carriedTraffic};
}

class AllocationSweep : public testing::TestWithParam<size_t> {};
INSTANTIATE_TEST_SUITE_P(Shard, AllocationSweep, testing::Range(size_t{0}, shardCount));

TEST_P(AllocationSweep, LeavesNothingBehind)
{
    const Life untroubled = liveWithFailureOf(0);
    ASSERT_TRUE(untroubled.carriedTraffic);
    for (size_t allocation = 1 + GetParam(); allocation <= untroubled.allocations && !HasFailure();
         allocation += shardCount)
        EXPECT_GE(liveWithFailureOf(allocation).allocations, allocation) << "the failure was never reached";
}

} // namespace
