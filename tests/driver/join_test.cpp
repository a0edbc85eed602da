// What a team asks of an adapter that wants to join it, and what it gives it.
#include "tests/driver/driver_test.h"

namespace {

const lab::RegistryValues withRss = {{u"*RSS", 1u}, {u"MaxStatusRings", 4u}};

class Join : public DriverTest {
protected:
    Join() { m_witness.add(); }

    /// Another team is asked, because the adapter's own may not have come about.
    MemberBindInfo infoOf(const Member& member) { return m_witness.untagged.memberInfo(member.guid()); }

    void expectRefused(Member& member, JoinStatus joinStatus, lab::Status status, uint32_t oid)
    {
        EXPECT_TRUE(member.isOpen());
        EXPECT_EQ(infoOf(member).joinStatus, joinStatus);
        EXPECT_EQ(lab::Status(infoOf(member).status), status);
        EXPECT_EQ(entry(LogEvent::JoinFailedOnProperty).data, words({oid, uint32_t(status)}));
    }

private:
    Team& m_witness = newTeam(TeamType::Failsafe);
};

TEST_F(Join, RefusesAnAdapterThatFallsShortAsFirstOrLaterMember)
{
    struct Case {
        lab::AdapterTraits traits;
        JoinStatus joinStatus;
        LogEvent event;
    };
    const std::vector<Case> cases = {
        {{.maxFrameSize = 9000}, JoinStatus::MtuMismatch, LogEvent::MtuMismatch},
        {{.maxFrameSize = 1499}, JoinStatus::MtuMismatch, LogEvent::MtuMismatch},
        {{.macOptions = 0x24C}, JoinStatus::MacOptionsMismatch, LogEvent::MacOptionsMismatch},
        {{.macOptions = 0x249}, JoinStatus::MacOptionsMismatch, LogEvent::MacOptionsMismatch},
        {{.macOptions = 0x245}, JoinStatus::MacOptionsMismatch, LogEvent::MacOptionsMismatch},
        {{.multicastListSize = 31}, JoinStatus::MulticastMismatch, LogEvent::MulticastMismatch},
        {{.checksumOffload = {0x18, 0x1C}}, JoinStatus::OffloadMismatch, LogEvent::OffloadMismatch},
        {{.checksumOffload = {0x1C, 0x0C}}, JoinStatus::OffloadMismatch, LogEvent::OffloadMismatch},
        {{.largeSendMaxSize = 63999}, JoinStatus::OffloadMismatch, LogEvent::OffloadMismatch},
        {{.largeSendMinSegments = 3}, JoinStatus::OffloadMismatch, LogEvent::OffloadMismatch},
        {{.rssQueues = 3}, JoinStatus::RssMismatch, LogEvent::RssMismatch},
        {{.rssQueues = 0}, JoinStatus::RssMismatch, LogEvent::RssMismatch},
    };
    Team& unformed = newTeam(TeamType::Failsafe, {}, withRss);
    Team& formed = newTeam(TeamType::Failsafe, {}, withRss);
    formed.add({.checksumOffload = {0x1C, 0x1C}});
    for (const Case& lack : cases) {
        SCOPED_TRACE(&lack - cases.data());
        for (Team* team : {&unformed, &formed}) {
            expectRefused(team->add(lack.traits), lack.joinStatus, NDIS_STATUS_FAILURE, 0);
            EXPECT_THAT(events(), ElementsAre(lack.event, LogEvent::JoinFailedOnProperty));
        }
    }
    EXPECT_EQ(unformed.untagged.starts, 0);
    EXPECT_EQ(formed.untagged.teamInfo().memberCount, 1u);
}

TEST_F(Join, ComparesTheLargeSendLimitsEvenWithoutLargeSend)
{
    Team& team = newTeam(TeamType::Failsafe, {}, {{u"*LsoV1IPv4", 0u}});
    EXPECT_EQ(infoOf(team.add()).joinStatus, JoinStatus::OffloadMismatch);
    EXPECT_EQ(infoOf(team.add({.largeSendMaxSize = 0})).joinStatus, JoinStatus::Operational);
}

TEST_F(Join, OnlyWarnsOfAShortLookaheadAndOfMissingVlanSupport)
{
    Team& team = newTeam(TeamType::Failsafe);
    team.add();
    const Member& modest = team.add({.lookahead = 256, .macOptions = 0x0D});

    EXPECT_THAT(events(), ElementsAre(LogEvent::LookaheadMismatch, LogEvent::NoVlanSupport));
    EXPECT_EQ(entry(LogEvent::NoVlanSupport).text, modest.name());
    EXPECT_EQ(team.untagged.teamInfo().memberCount, 2u);
}

TEST_F(Join, FormsNoTeamWhenTheFirstMemberRefusesASetting)
{
    struct Case {
        TeamType type;
        uint32_t oid;
        JoinStatus joinStatus;
    };
    for (const Case refusal :
         {Case{TeamType::Failsafe, OID_TCP_TASK_OFFLOAD, JoinStatus::OffloadMismatch},
          {TeamType::Failsafe, VendorOid::AdoptTeamAddress, JoinStatus::TeamAddressRefused},
          {TeamType::Dynamic8023ad, OID_GEN_CURRENT_PACKET_FILTER, JoinStatus::PacketFilterMismatch},
          {TeamType::Dynamic8023ad, OID_802_3_MULTICAST_LIST, JoinStatus::MulticastMismatch}}) {
        SCOPED_TRACE(refusal.oid);
        Team& team = newTeam(refusal.type, {withOwnAddress});
        Member& member = newAdapter();
        member.intercept(Request::Kind::Set, refusal.oid, [](Request&) { return NDIS_STATUS_INVALID_DATA; });
        team.bind(member);

        expectRefused(member, refusal.joinStatus, NDIS_STATUS_INVALID_DATA, refusal.oid);
        EXPECT_THAT(events(), ElementsAre(LogEvent::JoinFailedOnProperty));
        EXPECT_EQ(team.untagged.starts, 0);
    }
}

TEST_F(Join, LeavesTheFirstMemberAsItWasWhenItsTeamFailsToStart)
{
    Team& team = newTeam(TeamType::Dynamic8023ad, {withOwnAddress});
    host.eraseValue(team.key(), u"UpperBindings");
    Member& member = team.add();

    EXPECT_THAT(member.sets(OID_802_3_MULTICAST_LIST), ElementsAre(bytesOf(slowProtocolsAddress), IsEmpty()));
    EXPECT_THAT(member.sets(VendorOid::AdoptTeamAddress), SizeIs(1));
    EXPECT_EQ(member.settings().packetFilter, 0u);
    EXPECT_EQ(member.settings().currentAddress, member.ownAddress());
    EXPECT_EQ(infoOf(member).currentAddress, member.ownAddress());
    EXPECT_EQ(infoOf(member).lacpActive, 0u);
}

TEST_F(Join, LeavesTeamAndAdapterAsTheyWereWhenALaterMemberRefusesASetting)
{
    for (const uint32_t oid :
         {OID_GEN_CURRENT_PACKET_FILTER, OID_802_3_MULTICAST_LIST, OID_TCP_TASK_OFFLOAD, VendorOid::AdoptTeamAddress}) {
        SCOPED_TRACE(oid);
        Member& member = newAdapter();
        Team& team = newTeam(TeamType::Failsafe, {{u"PrimaryGuid", member.guid()}, {u"Failback", 1u}});
        Member& first = team.add();
        team.untagged.setMulticastList({groupAddress(1)});
        member.intercept(Request::Kind::Set, oid, [](Request&) { return NDIS_STATUS_INVALID_DATA; });
        team.bind(member);

        // A refused offload is logged with its OID, and then once more without.
        const bool isOffload = oid == OID_TCP_TASK_OFFLOAD;
        expectRefused(member, JoinStatus::SyncFailed, NDIS_STATUS_INVALID_DATA, isOffload ? 0 : oid);
        EXPECT_EQ(events(), std::vector(isOffload ? 2 : 1, LogEvent::JoinFailedOnProperty));
        EXPECT_EQ(member.settings().packetFilter, 0u);
        EXPECT_THAT(member.settings().multicastList, IsEmpty());
        EXPECT_EQ(member.settings().currentAddress, member.ownAddress());
        EXPECT_EQ(senderOf(team.untagged, {&first, &member}), 0);
    }
}

TEST_F(Join, GivesTheNewMemberTheSettingsOfTheTeam)
{
    Team& team = newTeam(TeamType::Failsafe, {},
                         {{u"*TCPChecksumOffloadIPv4", 1u},
                          {u"*UDPChecksumOffloadIPv4", 2u},
                          {u"LsoMaxOffloadSize", 32000u},
                          {u"LsoMinSegmentCount", 3u}});
    team.add();
    team.untagged.setMulticastList({groupAddress(1)});
    Member& member = team.add();

    EXPECT_EQ(member.settings().packetFilter, Stack::usualFilter);
    EXPECT_THAT(member.settings().multicastList, ElementsAre(groupAddress(1)));
    const Bytes header = words({1, 28, 0, 28, 2, 0, 0});
    const Bytes checksum = words({1, 24, 0, 36, 16, 0x14, 0x18, 0, 0});
    const Bytes largeSend = words({1, 24, 2, 0, 16, 0, 32000, 3, 1});
    EXPECT_THAT(member.sets(OID_TCP_TASK_OFFLOAD), ElementsAre(header + checksum + largeSend));
}

TEST_F(Join, LendsTheTeamAddressOnlyToDirectBindMembersAndNotInAVlanTeam)
{
    for (const TeamType type :
         {TeamType::Failsafe, TeamType::Static8023ad, TeamType::Vlan, TeamType::SwitchIndependent}) {
        Team& team = newTeam(type);
        Member& first = team.add();
        Member& direct = team.add();
        Member& foreign = team.add({.directBind = false});

        EXPECT_EQ(team.untagged.teamInfo().memberCount, 3u);
        EXPECT_THAT(first.sets(VendorOid::AdoptTeamAddress), IsEmpty());
        EXPECT_THAT(foreign.sets(VendorOid::AdoptTeamAddress), IsEmpty());
        EXPECT_EQ(direct.settings().currentAddress, (type == TeamType::Vlan ? direct : first).ownAddress());
        EXPECT_EQ(infoOf(direct).currentAddress, direct.settings().currentAddress);
    }
}

TEST_F(Join, GivesAConfiguredAddressToTheFirstMemberToo)
{
    for (const TeamType type : {TeamType::Failsafe, TeamType::Static8023ad, TeamType::SwitchIndependent}) {
        Member& first = newTeam(type, {withOwnAddress}).add();
        EXPECT_TRUE(first.receive(frameTo(configuredAddress)));
        EXPECT_EQ(infoOf(first).currentAddress, configuredAddress);
    }
}

TEST_F(Join, ReportsALackOfMemory)
{
    std::set<JoinStatus> outcomes;
    for (size_t allocation = 1; allocation < 40; ++allocation) {
        SCOPED_TRACE(allocation);
        Member& member = newAdapter();
        Team& team = newTeam(TeamType::Failsafe);
        ndis.failAllocation(allocation);
        if (team.bind(member) == NDIS_STATUS_RESOURCES) {
            EXPECT_THAT(events(), Contains(LogEvent::LowMemory));
        } else if (const MemberBindInfo info = infoOf(member); lab::Status(info.status) == NDIS_STATUS_RESOURCES) {
            EXPECT_THAT(events(), ElementsAre(LogEvent::JoinFailedOnMemory));
            outcomes.insert(info.joinStatus);
        }
        unbind(member);
        events();
    }
    EXPECT_THAT(outcomes, Contains(JoinStatus::LowResources));
}

TEST_F(Join, RefusesASeventeenthMember)
{
    Team& team = newTeam(TeamType::SwitchIndependent);
    for (uint32_t i = 0; i < maxTeamMembers; ++i)
        team.add();
    const Member& extra = team.add();

    EXPECT_EQ(team.untagged.teamInfo().memberCount, maxTeamMembers);
    EXPECT_EQ(lab::Status(infoOf(extra).status), NDIS_STATUS_FAILURE);
    EXPECT_EQ(infoOf(extra).joinStatus, JoinStatus::LowResources);
    EXPECT_THAT(events(), ElementsAre(LogEvent::JoinFailedOnLimit));
    EXPECT_EQ(extra.settings().currentAddress, extra.ownAddress());
}

/// A newcomer that has been given part of the team's settings, and sits on the next request.
class SlowJoin : public PairTest {
protected:
    explicit SlowJoin(TeamType type = TeamType::Failsafe) : PairTest(type)
    {
        untagged.setMulticastList({groupAddress(1)});
        newcomer.intercept(Request::Kind::Set, OID_TCP_TASK_OFFLOAD, [this](Request&) {
            newcomer.setHabits({.requests = Completion::Held});
            return std::nullopt;
        });
        m_joining = &inBackground([this] { team.bind(newcomer); });
        newcomer.intercept(Request::Kind::Set, OID_TCP_TASK_OFFLOAD, {});
        EXPECT_EQ(newcomer.heldCount(), 1u);
    }

    void finishJoin()
    {
        newcomer.releaseAll();
        EXPECT_TRUE(finishes(*m_joining));
    }

    Member& newcomer = newAdapter();

private:
    const Background* m_joining = nullptr;
};

TEST_F(SlowJoin, CatchesUpWithAListThatWasEmptiedMeanwhile)
{
    EXPECT_TRUE(finishes(inBackground([&] { untagged.setMulticastList({}); })));
    finishJoin();
    EXPECT_THAT(newcomer.settings().multicastList, IsEmpty());
    EXPECT_EQ(newcomer.settings().currentAddress, untagged.address());
    EXPECT_EQ(untagged.teamInfo().memberCount, 3u);
}

TEST_F(SlowJoin, CatchesUpWithAFilterThatGrewMeanwhile)
{
    constexpr uint32_t all = Stack::usualFilter | NDIS_PACKET_TYPE_PROMISCUOUS;
    EXPECT_TRUE(finishes(inBackground([&] { untagged.setFilter(all); })));
    finishJoin();
    EXPECT_EQ(newcomer.settings().packetFilter, all);
}

class SlowSwitchIndependentJoin : public SlowJoin {
protected:
    SlowSwitchIndependentJoin() : SlowJoin(TeamType::SwitchIndependent) {}
};

TEST_F(SlowSwitchIndependentJoin, NeitherDelaysAFailoverNorStartsAgainBecauseOfIt)
{
    primary.pullCable();
    scheduler.settle();
    EXPECT_EQ(standby.settings().packetFilter, Stack::usualFilter);

    finishJoin();
    EXPECT_THAT(newcomer.sets(OID_TCP_TASK_OFFLOAD), SizeIs(1));
    EXPECT_EQ(newcomer.settings().packetFilter, 0u);
}

} // namespace
