// 802.3ad, tick for tick. Tick 1 comes 100 ms after the first member has joined.
#include "tests/driver/driver_test.h"

using namespace LacpState;
using testing::Pair;

namespace {

constexpr uint8_t inService = Aggregation | Synchronization | Collecting | Distributing;
constexpr uint8_t searching = Activity | ShortTimeout | Aggregation | Defaulted | Expired;
constexpr uint16_t priority = 256;
constexpr MacAddress switchAddress = {0x02, 0x53, 0x57, 0, 0, 1};
constexpr MacAddress otherSwitchAddress = {0x02, 0x53, 0x57, 0, 0, 2};

/// A member with the switch port at the far end of its cable. That port answers each LACPDU within the tick.
struct Link {
    Member& member;
    LacpParty port;
    bool answers = true;
    LacpParty lastHeard = {};
    std::vector<std::pair<int, uint8_t>> heard = {}; ///< The tick and the actor state of each LACPDU.

    Bytes announcement() const { return lacpdu(port.system, port, lastHeard); }
    void announce() const { member.receive(announcement()); }
};

class Lacp : public DriverTest {
protected:
    explicit Lacp(TeamType type = TeamType::Dynamic8023ad, LacpMode mode = LacpMode::Active)
        : team(newTeam(type, {withOwnAddress, {u"LacpMode", static_cast<uint32_t>(mode)}}))
    {
    }

    Link& connect(const MacAddress& system = switchAddress, uint8_t state = Activity | inService)
    {
        const auto number = static_cast<uint16_t>(100 + m_links.size());
        return m_links.emplace_back(Link{team.add(), {0x8000, system, 77, 0x80, number, state}});
    }

    void runUntil(int tick)
    {
        while (m_tick < tick) {
            ++m_tick;
            advance(100ms);
            for (Link& link : m_links)
                listen(link);
        }
    }

    /// The team's speed must change to this value on this very tick.
    void expectSpeedFrom(int tick, uint64_t gigabits)
    {
        runUntil(tick - 1);
        EXPECT_NE(speed(), gigabits) << "before tick " << tick;
        runUntil(tick);
        EXPECT_EQ(speed(), gigabits) << "at tick " << tick;
    }

    uint64_t speed() { return stack.isConnected() ? stack.number(OID_GEN_LINK_SPEED) / gigabit : 0; }
    MemberBindInfo infoOf(const Member& member) { return stack.memberInfo(member.guid()); }

    Team& team;
    Stack& stack = team.untagged;

private:
    void listen(Link& link) const
    {
        for (const Bytes& frame : link.member.sent()) {
            if (!isLacpdu(frame))
                continue;
            link.lastHeard = actorOf(frame);
            link.heard.emplace_back(m_tick, link.lastHeard.state);
            if (link.answers)
                link.announce();
        }
    }

    int m_tick = 0;
    std::list<Link> m_links;
};

TEST_F(Lacp, FirstLacpduNamesTheTeamAndAssumesAPartnerLikeItself)
{
    const std::vector members = {&team.add(), &team.add()};
    Team& second = newTeam(TeamType::Dynamic8023ad);
    Member& other = second.add();
    advance(200ms);

    const auto firstLacpdu = [](const MacAddress& source, const MacAddress& system, uint16_t key, uint16_t port) {
        return ElementsAre(
            lacpdu(source, {priority, system, key, priority, port, searching},
                   {priority, {}, key, priority, port, ShortTimeout | Aggregation | Collecting | Defaulted}));
    };
    EXPECT_THAT(members[0]->sent(), firstLacpdu(members[0]->ownAddress(), configuredAddress, 1, 1));
    EXPECT_THAT(members[1]->sent(), firstLacpdu(configuredAddress, configuredAddress, 1, 2));
    EXPECT_THAT(other.sent(), firstLacpdu(other.ownAddress(), other.ownAddress(), 2, 3));
}

TEST_F(Lacp, AggregatesWithActiveAndPassivePartnersAndThenSpeaksSlowly)
{
    const Link& active = connect();
    const Link& passive = connect(switchAddress, inService);
    expectSpeedFrom(15, 2);
    runUntil(700);

    constexpr uint8_t up = Activity | inService;
    for (const Link* link : {&active, &passive})
        EXPECT_THAT(link->heard, ElementsAre(Pair(2, searching), Pair(15, up), Pair(303, up), Pair(604, up)));
    EXPECT_THAT(stack.statuses(),
                ElementsAre(NDIS_STATUS_MEDIA_DISCONNECT, NDIS_STATUS_MEDIA_CONNECT, NDIS_STATUS_MEDIA_CONNECT));
}

TEST_F(Lacp, SpeaksQuicklyToAPartnerWithAShortTimeout)
{
    const Link& link = connect(switchAddress, Activity | ShortTimeout | inService);
    runUntil(50);
    using testing::Key;
    EXPECT_THAT(link.heard, ElementsAre(Key(2), Key(12), Key(15), Key(23), Key(34), Key(45)));
}

TEST_F(Lacp, FallsBackToDefaultsBeforeASilentPartner)
{
    Link& link = connect();
    link.answers = false;
    expectSpeedFrom(32, 1);
    runUntil(40);

    constexpr uint8_t attached = searching | Synchronization;
    constexpr uint8_t up = Activity | ShortTimeout | Defaulted | inService;
    EXPECT_THAT(link.heard, ElementsAre(Pair(2, searching), Pair(12, searching), Pair(15, attached), Pair(23, attached),
                                        Pair(32, up), Pair(34, up)));
}

TEST_F(Lacp, ExpiresAPartnerAfterNinetySecondsOfSilence)
{
    Link& link = connect();
    runUntil(15);
    link.answers = false;
    expectSpeedFrom(916, 0);
    EXPECT_THAT(link.heard.back(), Pair(916, Activity | ShortTimeout | Aggregation | Synchronization | Expired));

    runUntil(945);
    EXPECT_EQ(infoOf(link.member).lacp.partnerSystem, switchAddress);
    runUntil(946);
    EXPECT_EQ(infoOf(link.member).lacp.partnerSystem, MacAddress{});
    expectSpeedFrom(959, 1);
}

TEST_F(Lacp, DistributesOnlyToAPartnerThatIsInStepAndCollecting)
{
    Link& link = connect(switchAddress, Activity | Aggregation);
    const Link& individual = connect(switchAddress, Activity | Synchronization | Collecting | Distributing);
    runUntil(20);
    EXPECT_EQ(link.lastHeard.state & inService, Aggregation | Synchronization);

    link.port.state |= Synchronization;
    link.announce();
    runUntil(21);
    EXPECT_EQ(link.lastHeard.state & inService, Aggregation | Synchronization | Collecting);

    link.port.state |= Collecting;
    link.announce();
    expectSpeedFrom(22, 1);
    runUntil(100);
    EXPECT_EQ(infoOf(individual.member).lacp.actorOperState & inService, Aggregation);
}

TEST_F(Lacp, CorrectsAPartnerThatHasItWrongAndStopsDistributing)
{
    Link& link = connect();
    runUntil(20);
    ++link.lastHeard.key;
    link.announce();
    expectSpeedFrom(21, 0);
    EXPECT_EQ(link.heard.back().first, 21);
    expectSpeedFrom(22, 1);
}

TEST_F(Lacp, StartsAgainWhenThePartnerChangesItsKeyOrItsSystem)
{
    Link& link = connect();
    const std::array<std::function<void()>, 2> changes = {[&] { ++link.port.key; },
                                                          [&] { link.port.system = otherSwitchAddress; }};
    int tick = 0;
    for (const auto& change : changes) {
        runUntil(tick += 50);
        change();
        link.announce();
        expectSpeedFrom(tick + 1, 0);
        EXPECT_THAT(link.heard.back(), Pair(tick + 1, Activity | Aggregation));
        expectSpeedFrom(tick + 14, 1);
    }
}

TEST_F(Lacp, GetsPastAPartnerThatIsIndividualForOneTickAroundTheEndOfTheWait)
{
    constexpr int firstTick = 10;
    const std::vector links = {&connect(), &connect(), &connect(), &connect(), &connect(), &connect()};
    int tick = firstTick;
    runUntil(tick);
    for (Link* link : links) {
        link->port.state ^= Aggregation;
        link->announce();
        runUntil(++tick);
        link->port.state ^= Aggregation;
        link->announce();
    }
    runUntil(60);
    EXPECT_EQ(speed(), links.size());
}

TEST_F(Lacp, SendsOverTheFasterOfTwoAggregators)
{
    Link& alone = connect(otherSwitchAddress);
    Link& left = connect();
    Link& right = connect();
    expectSpeedFrom(15, 2);

    const TeamInfoReply info = stack.teamInfo();
    ASSERT_EQ(info.distributionCount, 2u);
    EXPECT_NE(info.distributions[0].aggregatorId, info.distributions[1].aggregatorId);
    const DistributionInfo& pair = info.distributions[1];
    EXPECT_THAT(std::vector({pair.memberCount, pair.actorPorts[0], pair.actorPorts[1], pair.partnerPorts[0],
                             pair.partnerPorts[1]}),
                ElementsAre(2, 2, 3, left.port.port, right.port.port));

    const auto senders = [&] {
        std::set<int> places;
        for (uint16_t port = 1; port < 30; ++port)
            places.insert(
                senderOf(stack, {&alone.member, &left.member, &right.member}, tcpFrame({.sourcePort = port})));
        return places;
    };
    EXPECT_THAT(senders(), ElementsAre(1, 2));
    right.member.pullCable();
    EXPECT_THAT(senders(), ElementsAre(0)) << "of two equals, the first";
}

TEST_F(Lacp, ReportsTheAggregatorThatIsLeftWhenAnEarlierOneEmpties)
{
    const Link& first = connect(otherSwitchAddress);
    const Link& second = connect();
    runUntil(15);
    first.member.pullCable();

    const TeamInfoReply info = stack.teamInfo();
    EXPECT_EQ(info.distributionCount, 1u);
    EXPECT_EQ(info.distributions[0].memberCount, 1u);
    EXPECT_EQ(info.distributions[0].partnerPorts[0], second.port.port);
}

TEST_F(Lacp, DropsAMemberAtOnceWhenItsCableIsPulledAndNegotiatesItBack)
{
    connect();
    const Link& link = connect();
    runUntil(20);
    link.member.pullCable();
    EXPECT_EQ(speed(), 1u);
    runUntil(60);
    link.member.plugCable();
    runUntil(100);
    EXPECT_EQ(speed(), 2u);
}

TEST_F(Lacp, KeepsAMemberWhoseLinkFlapsBetweenTwoTicks)
{
    const Link& link = connect();
    runUntil(20);
    link.member.pullCable();
    link.member.plugCable();
    runUntil(60);
    EXPECT_EQ(speed(), 1u);
}

TEST_F(Lacp, DescribesAPortToUserMode)
{
    const Link& link = connect();
    runUntil(16);
    const MemberBindInfo info = infoOf(link.member);
    EXPECT_EQ(info.lacpActive, 1u);
    EXPECT_EQ(info.lacpdusReceived, 2u);
    const LacpPortInfo expected = {1,
                                   1,
                                   0x45,
                                   Activity | inService,
                                   1,
                                   priority,
                                   1,
                                   1,
                                   0,
                                   link.member.ownAddress(),
                                   0x5E,
                                   link.port.state,
                                   link.port.port,
                                   link.port.portPriority,
                                   1,
                                   link.port.key,
                                   switchAddress,
                                   {}};
    EXPECT_EQ(bytesOf(info.lacp), bytesOf(expected));
    EXPECT_THAT(stack.received(), SizeIs(2)) << "LACPDUs go up as well";
}

TEST_F(Lacp, ReadsOnlyLacpdusButDoesNotLookAtTheirVersionOrTlvHeaders)
{
    Link& link = connect();
    int tick = 20;
    runUntil(tick);
    link.answers = false;
    const auto isRead = [&](const std::function<Bytes(const Bytes&)>& change) {
        ++link.port.key;
        link.member.receive(change(link.announcement()));
        runUntil(++tick);
        return infoOf(link.member).lacp.partnerOperKey == link.port.key;
    };
    EXPECT_FALSE(isRead([](const Bytes& pdu) { return patched(pdu, 14, {2}); })) << "Marker";
    EXPECT_FALSE(isRead([](const Bytes& pdu) { return patched(pdu, 14, {3}); })) << "OAM";
    EXPECT_FALSE(isRead([](const Bytes& pdu) { return patched(pdu, 12, {0x88, 0x08}); }));
    EXPECT_FALSE(isRead([](const Bytes& pdu) { return resized(pdu, 73); }));
    EXPECT_FALSE(isRead([](const Bytes& pdu) { return resized(pdu, 125); }));
    EXPECT_EQ(speed(), 1u);
    EXPECT_TRUE(isRead([](const Bytes& pdu) { return resized(pdu, 74); }));
    EXPECT_TRUE(isRead([](const Bytes& pdu) { return patched(pdu, 15, {9, 9, 9}); }));
}

TEST_F(Lacp, QueuesFourLacpdusInEachDirection)
{
    Link& link = connect();
    link.answers = false;
    link.member.setHabits({.sends = Completion::Held});
    runUntil(100);
    EXPECT_THAT(link.heard, SizeIs(4));
    link.member.release();
    runUntil(101);
    EXPECT_THAT(link.heard, SizeIs(5));

    for (link.port.key = 1; link.port.key <= 5; ++link.port.key)
        link.announce();
    runUntil(102);
    EXPECT_EQ(infoOf(link.member).lacp.partnerOperKey, 4);
}

TEST_F(Lacp, HasSixteenPortsInAllAndARefusalLeavesTeamAndMemberAsTheyWere)
{
    Member& extra = newAdapter();
    Team& small = newTeam(TeamType::Dynamic8023ad, {{u"PrimaryGuid", extra.guid()}});
    small.add();
    Member* last = nullptr;
    for (int i = 0; i < 15; ++i)
        last = &team.add();

    Team& unformed = newTeam(TeamType::Static8023ad);
    for (Team* full : {&unformed, &small}) {
        unbind(extra);
        full->bind(extra);
        EXPECT_THAT(events(), ElementsAre(LogEvent::JoinFailedOnLimit));
        EXPECT_EQ(infoOf(extra).joinStatus, JoinStatus::LacpPortRefused);
        EXPECT_EQ(lab::Status(infoOf(extra).status), NDIS_STATUS_FAILURE);
        EXPECT_EQ(extra.settings().currentAddress, extra.ownAddress());
        EXPECT_EQ(extra.settings().packetFilter, 0u);
    }
    EXPECT_EQ(unformed.untagged.starts, 0);
    EXPECT_EQ(small.untagged.teamInfo().memberCount, 1u);
    extra.refuse(OID_GEN_MAXIMUM_LOOKAHEAD, NDIS_STATUS_FAILURE);
    EXPECT_EQ(small.untagged.number(OID_GEN_MAXIMUM_LOOKAHEAD), 1500u) << "forwarded to the preferred primary";

    unbind(*last);
    unbind(extra);
    small.bind(extra);
    EXPECT_EQ(infoOf(extra).lacp.actorPort, 16);
}

TEST_F(Lacp, ALeavingMemberStopsDistributingAtOnceAndSaysGoodbye)
{
    connect();
    Link& link = connect();
    runUntil(20);
    link.member.setHabits({.sends = Completion::Held});
    const auto& unbinding = inBackground([&] { unbind(link.member); });
    EXPECT_EQ(speed(), 1u);

    // The switch goes on talking to the port that is being deleted, whose last LACPDU is still out.
    for (int tick = 21; tick < 40; ++tick) {
        link.announce();
        runUntil(tick);
    }
    EXPECT_THAT(link.heard.back(), Pair(22, Activity | Aggregation));
    EXPECT_FALSE(unbinding.done);
    link.member.releaseAll();
    EXPECT_TRUE(finishes(unbinding));
    EXPECT_EQ(speed(), 1u);
}

TEST_F(Lacp, TheLastMemberMayLeaveWhileTheTickIsSendingOnAnotherProcessor)
{
    Member& member = team.add();
    member.onSent = [&](const Bytes& frame) {
        advance(700ms);
        member.receive(frame);
    };
    advance(200ms);
    unbind(member);
    EXPECT_FALSE(stack.adapter.isRunning());

    // The tick has stopped with the last port, and has to start again.
    member.onSent = nullptr;
    team.bind(member);
    advance(5s);
    EXPECT_EQ(speed(), 1u);
}

/// A static team is a passive one, whatever its mode says.
class PassiveLacp : public Lacp, public testing::WithParamInterface<TeamType> {
protected:
    PassiveLacp() : Lacp(GetParam(), GetParam() == TeamType::Static8023ad ? LacpMode::Active : LacpMode::Passive) {}
};
INSTANTIATE_TEST_SUITE_P(Teams, PassiveLacp, testing::Values(TeamType::Dynamic8023ad, TeamType::Static8023ad));

TEST_P(PassiveLacp, SaysNothingToASilentPartnerAndDistributesAllTheSame)
{
    const Link& link = connect();
    expectSpeedFrom(32, 1);
    runUntil(400);
    EXPECT_THAT(link.heard, IsEmpty());
}

TEST_P(PassiveLacp, AnswersAnActivePartner)
{
    const Link& link = connect();
    runUntil(5);
    link.announce();
    expectSpeedFrom(15, 1);
    EXPECT_THAT(link.heard, ElementsAre(Pair(6, ShortTimeout | Aggregation), Pair(15, inService)));
}

} // namespace
