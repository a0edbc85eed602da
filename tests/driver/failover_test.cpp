// Which member is active, and what the team tells its stacks, its log and its peers when that changes.
#include "tests/driver/driver_test.h"

namespace {

using FailsafeTeam = PairTest;

TEST_F(FailsafeTeam, TrafficFollowsTheSurvivingMemberAndStaysThere)
{
    primary.pullCable();
    primary.pullCable();
    EXPECT_EQ(sender(), 1);
    EXPECT_TRUE(standby.receive(frameTo(untagged.address())));
    EXPECT_THAT(untagged.received(), SizeIs(1));
    EXPECT_THAT(events(), ElementsAre(LogEvent::FailedOver));

    primary.plugCable();
    advance(10s);
    EXPECT_EQ(sender(), 1);
    standby.pullCable();
    EXPECT_EQ(sender(), 0);
    EXPECT_THAT(events(), ElementsAre(LogEvent::FailedBack));
    EXPECT_THAT(untagged.statuses(), IsEmpty());
}

TEST_F(FailsafeTeam, ReportsATotalOutageOnceToTheLogAndToEveryStack)
{
    Stack& vlan = team.addVirtual(5);
    EXPECT_THAT(vlan.statuses(), ElementsAre(NDIS_STATUS_MEDIA_CONNECT));
    standby.pullCable();
    primary.pullCable();
    team.add().pullCable();
    EXPECT_THAT(events(),
                ElementsAre(LogEvent::NoMemberForFailover, LogEvent::FailedOver, LogEvent::PrimaryRestoredWithoutLink));
    team.addVirtual(6);
    EXPECT_THAT(events(), IsEmpty());
    EXPECT_FALSE(untagged.isConnected());
    EXPECT_EQ(untagged.number(OID_GEN_LINK_SPEED), gigabit);

    const std::vector downUpDown = {NDIS_STATUS_MEDIA_DISCONNECT, NDIS_STATUS_MEDIA_CONNECT,
                                    NDIS_STATUS_MEDIA_DISCONNECT};
    EXPECT_EQ(untagged.statuses(), downUpDown);
    EXPECT_EQ(vlan.statuses(), downUpDown);
    EXPECT_EQ(vlan.statusCompletions, 4);
}

TEST_F(FailsafeTeam, PrefersTheFastestSurvivorAndThenOneWithDirectBind)
{
    Member& foreign = team.add({.directBind = false, .linkSpeed = 10 * gigabit});
    Member& direct = team.add({.linkSpeed = 10 * gigabit});
    Member& alsoDirect = team.add({.linkSpeed = 10 * gigabit});
    const std::vector all = {&primary, &standby, &foreign, &direct, &alsoDirect};

    for (const int next : {3, 4, 2, 1}) {
        all.at(senderOf(untagged, all))->pullCable();
        EXPECT_EQ(senderOf(untagged, all), next);
        EXPECT_EQ(untagged.number(OID_GEN_LINK_SPEED), all[next]->traits().linkSpeed);
    }
    EXPECT_THAT(untagged.statuses(), ElementsAre(NDIS_STATUS_MEDIA_CONNECT, NDIS_STATUS_MEDIA_CONNECT))
        << "one for each change of speed";
}

TEST_F(FailsafeTeam, AnnouncesAFailoverWithThreeArpsTwoSecondsApart)
{
    team.addVirtual(5).setIpAddresses({anyIpAddress, anyIpAddress + 1});
    primary.pullCable();
    EXPECT_THAT(standby.sent(), IsEmpty());
    for (int i = 0; i < 3; ++i) {
        advance(2s);
        EXPECT_THAT(standby.sent(), ElementsAre(gratuitousArp(primary.ownAddress(), anyIpAddress)));
    }
    advance(10s);
    EXPECT_THAT(standby.sent(), IsEmpty());
}

TEST_F(FailsafeTeam, SendsNoArpWithoutAnIpAddress)
{
    untagged.setIpAddresses({0, anyIpAddress});
    primary.pullCable();
    advance(10s);
    EXPECT_THAT(standby.sent(), IsEmpty());
}

TEST_F(FailsafeTeam, SendsOneArpAtATimeAndDropsTheRestWhenTheMemberFails)
{
    untagged.setIpAddresses({anyIpAddress});
    standby.setHabits({.sends = Completion::Held});
    primary.pullCable();
    advance(10s);
    EXPECT_THAT(standby.sent(), SizeIs(1));
    standby.releaseAll();
    advance(2s);
    EXPECT_THAT(standby.sent(), SizeIs(1));

    primary.plugCable();
    standby.pullCable();
    advance(2s);
    standby.plugCable();
    advance(10s);
    EXPECT_THAT(standby.sent(), IsEmpty());
}

using Failback = DriverTest;

TEST_F(Failback, WaitsForTheHoldDown)
{
    struct Case {
        lab::RegistryValues values;
        std::chrono::seconds holdDown;
    };
    const std::vector<Case> cases = {
        {{{u"Failback", 2u}}, 0s},
        {{{u"Failback", 1u}, {u"FailbackDelay", 1u}}, 0s},
        {{{u"Failback", 1u}, {u"FailbackDelay", 299u}}, 298s},
        {{{u"Failback", 1u}, {u"FailbackDelay", 300u}}, 0s},
        {{{u"Failback", 2u}, {u"FailbackDelay", 20u}, {u"LinkUpDelay", 5u}}, 4s},
    };
    for (const auto& [values, holdDown] : cases) {
        SCOPED_TRACE(holdDown.count());
        Team& team = newTeam(TeamType::Failsafe, values);
        const std::vector members = {&team.add(), &team.add()};
        members[0]->pullCable();
        members[0]->plugCable();
        if (holdDown > 0s) {
            advance(holdDown - 2s);
            EXPECT_EQ(senderOf(team.untagged, members), 1);
            advance(2s);
        }
        EXPECT_EQ(senderOf(team.untagged, members), 0);
        EXPECT_THAT(events(), ElementsAre(LogEvent::FailedOver, LogEvent::FailedBack));
    }
}

TEST_F(Failback, EndsTheArpsOfTheMemberThatStepsDown)
{
    Team& team = newTeam(TeamType::Failsafe, {withOwnAddress, {u"Failback", 2u}});
    Member& primary = team.add();
    Member& standby = team.add();
    team.untagged.setIpAddresses({anyIpAddress});
    primary.pullCable();
    advance(2s);
    primary.plugCable();
    advance(10s);
    EXPECT_THAT(standby.sent(), SizeIs(1));
    EXPECT_EQ(primary.sent(), std::vector(3, gratuitousArp(configuredAddress, anyIpAddress)));
}

TEST_F(Failback, DoesNotWaitWhenTheActiveMemberFails)
{
    Team& team = newTeam(TeamType::Failsafe, {{u"Failback", 2u}, {u"FailbackDelay", 60u}});
    const std::vector members = {&team.add(), &team.add()};
    members[0]->pullCable();
    members[0]->plugCable();
    members[1]->pullCable();
    EXPECT_EQ(senderOf(team.untagged, members), 0);
}

TEST_F(Failback, GoesToTheConfiguredPrimaryWhenItJoinsUnlessConnectionsAreOffloaded)
{
    for (const uint32_t offload : {0, 1}) {
        Member& preferred = newAdapter();
        Team& team = newTeam(TeamType::Failsafe, {{u"Failback", 1u}, {u"PrimaryGuid", preferred.guid()}},
                             {{u"*TCPConnectionOffloadIPv4", offload}});
        Member& first = team.add();
        team.bind(preferred);
        EXPECT_EQ(team.untagged.teamInfo().preferredPrimaryIndex, 1u);
        EXPECT_EQ(senderOf(team.untagged, {&first, &preferred}), offload != 0 ? 0 : 1);
    }
}

using VlanTeam = DriverTest;

TEST_F(VlanTeam, FollowsTheLinkOfItsAdapter)
{
    Team& team = newTeam(TeamType::Vlan);
    Member& member = newAdapter();
    member.pullCable();
    team.bind(member);
    member.plugCable();
    member.pullCable();

    EXPECT_THAT(team.untagged.statuses(),
                ElementsAre(NDIS_STATUS_MEDIA_DISCONNECT, NDIS_STATUS_MEDIA_CONNECT, NDIS_STATUS_MEDIA_DISCONNECT));
    EXPECT_THAT(events(), ElementsAre(LogEvent::LinkUp, LogEvent::LinkDown));
}

class SwitchIndependentTeam : public PairTest {
protected:
    SwitchIndependentTeam() : PairTest(TeamType::SwitchIndependent, {{u"LinkUpDelay", 4u}}) {}

    std::vector<uint32_t> filters()
    {
        scheduler.settle();
        return {primary.settings().packetFilter, standby.settings().packetFilter};
    }
};

TEST_F(SwitchIndependentTeam, ListensOnTheActiveMemberAloneEvenWithoutAnIpAddress)
{
    EXPECT_THAT(filters(), ElementsAre(Stack::usualFilter, 0));
    primary.pullCable();
    EXPECT_THAT(filters(), ElementsAre(0, Stack::usualFilter));
    primary.plugCable();
    advance(4s);
    EXPECT_THAT(filters(), ElementsAre(Stack::usualFilter, 0));
    EXPECT_THAT(events(), ElementsAre(LogEvent::FailedOver, LogEvent::FailedBack));
    EXPECT_THAT(standby.sent(), IsEmpty());
}

TEST_F(SwitchIndependentTeam, AddsUpTheSpeedsOfTheMembersThatAreOutOfHoldDown)
{
    EXPECT_EQ(untagged.number(OID_GEN_LINK_SPEED), 2 * gigabit);
    standby.pullCable();
    standby.plugCable();
    advance(2s);
    EXPECT_EQ(untagged.number(OID_GEN_LINK_SPEED), gigabit);
    advance(2s);
    EXPECT_EQ(untagged.number(OID_GEN_LINK_SPEED), 2 * gigabit);

    standby.pullCable();
    primary.pullCable();
    EXPECT_FALSE(untagged.isConnected());
}

TEST_F(SwitchIndependentTeam, DoesNotUseAMemberThatFailedAgainDuringItsHoldDown)
{
    standby.pullCable();
    standby.plugCable();
    standby.pullCable();
    advance(10s);
    EXPECT_EQ(untagged.number(OID_GEN_LINK_SPEED), gigabit);
}

TEST_F(SwitchIndependentTeam, MovesToAFasterMemberWhileThePrimaryIsDown)
{
    primary.pullCable();
    const Member& faster = team.add({.linkSpeed = 10 * gigabit});
    EXPECT_THAT(filters(), ElementsAre(0, 0));
    EXPECT_EQ(faster.settings().packetFilter, Stack::usualFilter);
    EXPECT_THAT(events(), ElementsAre(LogEvent::FailedOver, LogEvent::FailedOver));
}

} // namespace
