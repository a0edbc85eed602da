// Members and virtual adapters that leave, also while packets and requests are out.
#include "tests/driver/driver_test.h"

namespace {

const Bytes broadcast = frameTo(broadcastAddress);

using Removal = PairTest;

TEST_F(Removal, GivesAMemberItsOwnAddressBackAndLeavesTheTeamRunning)
{
    standby.sets(OID_GEN_CURRENT_PACKET_FILTER);
    unbind(standby);

    EXPECT_THAT(standby.sets(OID_GEN_CURRENT_PACKET_FILTER), ElementsAre(words({0})));
    EXPECT_EQ(standby.settings().currentAddress, standby.ownAddress());
    EXPECT_EQ(untagged.teamInfo().memberCount, 1u);
    EXPECT_EQ(untagged.starts, 1);
    EXPECT_THAT(events(), IsEmpty());
}

TEST_F(Removal, OfTheMemberThatLentItsAddressFormsTheTeamAnew)
{
    unbind(primary);
    EXPECT_THAT(events(), ElementsAre(LogEvent::MemberRemoved));
    EXPECT_EQ(untagged.starts, 2);
    EXPECT_EQ(untagged.address(), standby.ownAddress());
    EXPECT_EQ(sender(), 1);
    EXPECT_TRUE(standby.receive(frameTo(standby.ownAddress())));
}

class RemovalWithOwnAddress : public PairTest {
protected:
    RemovalWithOwnAddress() : PairTest(TeamType::Failsafe, {withOwnAddress}) {}

    const Background& startUnbind(Member& member)
    {
        return inBackground([&] { unbind(member); });
    }
};

TEST_F(RemovalWithOwnAddress, OfTheActiveMemberFailsOverAndOfTheLastEndsTheTeam)
{
    unbind(primary);
    EXPECT_THAT(events(), ElementsAre(LogEvent::FailedOver));
    EXPECT_EQ(sender(), 1);
    EXPECT_EQ(untagged.starts, 1);

    unbind(standby);
    EXPECT_THAT(events(), IsEmpty());
    EXPECT_FALSE(untagged.adapter.isRunning());
}

TEST_F(RemovalWithOwnAddress, OfTheOnlyMemberThatIsUpLeavesTheTeamDown)
{
    standby.pullCable();
    unbind(primary);
    EXPECT_THAT(events(), ElementsAre(LogEvent::NoMemberForFailover, LogEvent::PrimaryRestoredWithoutLink));
    EXPECT_FALSE(untagged.isConnected());
    standby.plugCable();
    EXPECT_EQ(sender(), 1);
}

TEST_F(RemovalWithOwnAddress, OfThePrimaryHandsItsRoleToTheFastestMemberWithDirectBind)
{
    team.add({.directBind = false, .linkSpeed = 40 * gigabit});
    const Member& heir = team.add({.linkSpeed = 10 * gigabit});
    unbind(primary);
    const TeamInfoReply info = untagged.teamInfo();
    EXPECT_EQ(info.members[info.preferredPrimaryIndex].permanentAddress, heir.ownAddress());
}

TEST_F(RemovalWithOwnAddress, CompletesAPacketForTheLeavingMemberWithSuccess)
{
    // Another team's start keeps the worker busy, so that the member has to wait for its removal.
    Team& other = newTeam(TeamType::Failsafe);
    other.untagged.onStart = [&] { advance(500ms); };
    inBackground([&] { other.add(); });
    const auto& unbinding = startUnbind(primary);
    for (const bool stackRoom : {true, false})
        untagged.send(anyFrame, {}, {.stackRoom = stackRoom});

    EXPECT_THAT(primary.sent(), IsEmpty());
    EXPECT_THAT(untagged.completions(), ElementsAre(NDIS_STATUS_SUCCESS, NDIS_STATUS_SUCCESS));
    EXPECT_TRUE(finishes(unbinding));
}

TEST_F(RemovalWithOwnAddress, AndAForwardedQueryEachGetTheirOwnCompletion)
{
    bool queryAnswered = false;
    primary.intercept(Request::Kind::Query, OID_GEN_MAXIMUM_LOOKAHEAD, [&](Request&) {
        queryAnswered = true;
        return std::nullopt;
    });
    primary.setHabits({.requests = Completion::Held});
    const auto& query = inBackground([&] { EXPECT_EQ(untagged.number(OID_GEN_MAXIMUM_LOOKAHEAD), 1500u); });
    const auto& unbinding = startUnbind(primary);

    while (primary.heldCount() != 0) {
        EXPECT_FALSE(unbinding.done);
        primary.release(primary.heldCount() - 1);
        advance(100ms);
        EXPECT_EQ(query.done, queryAnswered);
    }
    EXPECT_TRUE(query.done && finishes(unbinding));
    EXPECT_EQ(primary.settings().currentAddress, primary.ownAddress());
}

TEST_F(RemovalWithOwnAddress, DuringAPushSkipsNoOtherMemberAndLeavesTheLeaverClean)
{
    const Member& third = team.add();
    primary.setHabits({.requests = Completion::Held});
    untagged.setFilter(Stack::usualFilter | NDIS_PACKET_TYPE_PROMISCUOUS);
    const auto& unbinding = startUnbind(primary);
    primary.releaseAll();
    ASSERT_TRUE(finishes(unbinding));

    EXPECT_EQ(primary.sets(OID_GEN_CURRENT_PACKET_FILTER).back(), words({0}));
    EXPECT_NE(standby.settings().packetFilter & NDIS_PACKET_TYPE_PROMISCUOUS, 0u);
    EXPECT_NE(third.settings().packetFilter & NDIS_PACKET_TYPE_PROMISCUOUS, 0u);
}

TEST_F(RemovalWithOwnAddress, WaitsForAnArpThatIsOut)
{
    untagged.setIpAddresses({anyIpAddress});
    standby.setHabits({.sends = Completion::Held});
    primary.pullCable();
    advance(2s);
    unbind(primary);

    const auto& unbinding = startUnbind(standby);
    EXPECT_FALSE(finishes(unbinding));
    standby.release();
    EXPECT_TRUE(finishes(unbinding));
}

TEST_F(RemovalWithOwnAddress, OfTheLastMemberWaitsForTheQueriesOfItsTeam)
{
    unbind(standby);
    primary.setHabits({.requests = Completion::Held});
    const auto& query = inBackground([&] { untagged.number(OID_GEN_MAXIMUM_LOOKAHEAD); });
    const auto& unbinding = startUnbind(primary);
    EXPECT_FALSE(finishes(unbinding));
    primary.releaseAll();
    EXPECT_TRUE(finishes(unbinding) && query.done);
}

using SwitchIndependentRemoval = DriverTest;

TEST_F(SwitchIndependentRemoval, OfTheActiveMemberMakesAnotherListen)
{
    Team& team = newTeam(TeamType::SwitchIndependent, {withOwnAddress});
    Member& active = team.add();
    const Member& other = team.add();
    unbind(active);
    scheduler.settle();
    EXPECT_EQ(other.settings().packetFilter, Stack::usualFilter);
}

TEST_F(SwitchIndependentRemoval, MovesTheTrafficBeforeASlowMemberHasAnswered)
{
    Team& team = newTeam(TeamType::SwitchIndependent, {withOwnAddress});
    Member& slow = team.add();
    Member& other = team.add();
    scheduler.settle();
    slow.setHabits({.requests = Completion::Held});
    // This lets the OID worker run while the member is still in the team.
    team.untagged.onIndication = [&] { advance(10ms); };
    const auto& unbinding = inBackground([&] { unbind(slow); });

    EXPECT_FALSE(finishes(unbinding));
    EXPECT_EQ(senderOf(team.untagged, {&slow, &other}), 1);
    ASSERT_EQ(other.settings().packetFilter, Stack::usualFilter);
    EXPECT_EQ(team.untagged.teamInfo().memberCount, 1u);

    slow.releaseAll();
    EXPECT_TRUE(finishes(unbinding));
    EXPECT_EQ(slow.settings().packetFilter, 0u);
    EXPECT_EQ(slow.settings().currentAddress, slow.ownAddress());
}

enum class Leaver { VirtualAdapter, Member, WholeTeam, Driver };

/// Something leaves while packets are out, which are the sender's own or wrapped in the team's descriptors.
class LeavingWithPacketsOut : public PairTest, public testing::WithParamInterface<std::tuple<Leaver, bool>> {
protected:
    LeavingWithPacketsOut()
    {
        primary.pullCable();
        standby.setHabits({.sends = Completion::Held, .receiveShape = shape});
    }

    /// The departure must not end before the release, and must end after it.
    void expectToWaitFor(const std::function<void()>& release)
    {
        const auto& departure = inBackground([&] {
            switch (std::get<Leaver>(GetParam())) {
            case Leaver::VirtualAdapter:
                return untagged.adapter.halt();
            case Leaver::Member:
                return unbind(standby);
            case Leaver::WholeTeam:
                return unbind(primary);
            case Leaver::Driver:
                return ndis.unload();
            }
        });
        EXPECT_FALSE(finishes(departure));
        release();
        EXPECT_TRUE(finishes(departure));
    }

    const lab::PacketShape shape = {.stackRoom = std::get<bool>(GetParam())};
};
INSTANTIATE_TEST_SUITE_P(Each, LeavingWithPacketsOut,
                         testing::Combine(testing::Values(Leaver::VirtualAdapter, Leaver::Member, Leaver::WholeTeam,
                                                          Leaver::Driver),
                                          testing::Bool()));

TEST_P(LeavingWithPacketsOut, WaitsForASend)
{
    untagged.send(anyFrame, {}, shape);
    expectToWaitFor([&] { standby.release(); });
    EXPECT_THAT(untagged.completions(), ElementsAre(NDIS_STATUS_SUCCESS));
}

TEST_P(LeavingWithPacketsOut, WaitsForAReceivedPacket)
{
    untagged.keepsPackets = true;
    standby.receive(broadcast);
    expectToWaitFor([&] { untagged.returnPackets(); });
    EXPECT_EQ(standby.packetsOut(), 0);
}

TEST_P(LeavingWithPacketsOut, WaitsForAnIndicationOnAnotherProcessor)
{
    standby.setHabits({.receiveForm = ReceiveForm::PacketLowOnResources, .receiveShape = shape});
    untagged.onIndication = [&, isFirst = true]() mutable {
        if (std::exchange(isFirst, false))
            advance(1500ms);
    };
    inBackground([&] { standby.receive(broadcast); });
    expectToWaitFor([] {});
    EXPECT_THAT(untagged.received(), ElementsAre(broadcast));
}

using Halt = PairTest;

TEST_F(Halt, WaitsForAStatusIndicationOnAnotherProcessor)
{
    standby.pullCable();
    untagged.onIndication = [&] { advance(1500ms); };
    inBackground([&] { primary.pullCable(); });
    const auto& halt = inBackground([&] { untagged.adapter.halt(); });
    EXPECT_FALSE(finishes(halt));
    EXPECT_TRUE(finishes(halt));
}

TEST_F(Halt, DoesNotWaitForPacketsThatWereRefused)
{
    Stack& vlan = team.addVirtual(10);
    vlan.send(anyFrame, {20});
    ASSERT_THAT(vlan.completions(), ElementsAre(NDIS_STATUS_FAILURE));
    EXPECT_TRUE(finishes(inBackground([&] { vlan.adapter.halt(); })));
}

TEST_F(Halt, ThatMeetsTheEndOfTheTeamHappensOnce)
{
    primary.setHabits({.sends = Completion::Held});
    untagged.send(anyFrame);
    const auto& halt = inBackground([&] { untagged.adapter.halt(); });
    const auto& unbinding = inBackground([&] { unbind(primary); });
    EXPECT_FALSE(finishes(unbinding));
    primary.release();
    ASSERT_TRUE(finishes(halt) && finishes(unbinding));
    EXPECT_EQ(sender(), 1);
}

} // namespace
