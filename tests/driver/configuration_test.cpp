// Teams and virtual adapters as the registry describes them.
#include "tests/driver/driver_test.h"

namespace {

using Configuration = DriverTest;

TEST_F(Configuration, RefusesATeamThatItCannotRead)
{
    struct Case {
        const char* what;
        std::function<void(Team&)> spoil;
        lab::Status status;
        JoinStatus joinStatus = JoinStatus::RegistryError;
    };
    const auto setting = [&](const lab::Text& name, uint32_t value) {
        return [=, this](Team& team) { host.write(team.key(), {{name, value}}); };
    };
    const std::vector<Case> cases = {
        {"type 0", setting(u"TeamType", 0), NDIS_STATUS_INVALID_PARAMETER},
        {"type 6", setting(u"TeamType", 6), NDIS_STATUS_INVALID_PARAMETER},
        {"no adapters", setting(u"NicCount", 0), NDIS_STATUS_INVALID_PARAMETER},
        {"16 adapters", setting(u"NicCount", 16), NDIS_STATUS_INVALID_PARAMETER},
        {"no key", [&](Team& team) { host.eraseKey(team.key()); }, NDIS_STATUS_FAILURE},
        {"no properties", [&](Team& team) { host.eraseKey(team.key() + u"\\Properties"); }, NDIS_STATUS_FAILURE},
        {"no upper bindings", [&](Team& team) { host.eraseValue(team.key(), u"UpperBindings"); }, NDIS_STATUS_FAILURE,
         JoinStatus::Operational},
    };
    Team& witness = newTeam(TeamType::Failsafe, {{u"NicCount", 15u}});
    witness.add();
    for (const Case& bad : cases) {
        SCOPED_TRACE(bad.what);
        Team& team = newTeam(TeamType::Failsafe);
        bad.spoil(team);
        const MemberBindInfo info = witness.untagged.memberInfo(team.add().guid());
        EXPECT_FALSE(team.untagged.adapter.isRunning());
        EXPECT_EQ(lab::Status(info.status), bad.status);
        EXPECT_EQ(info.joinStatus, bad.joinStatus);
        EXPECT_THAT(events(), ElementsAre(LogEvent::JoinFailedOnRegistry));
    }
}

TEST_F(Configuration, TriesARefusedMemberAgainOnlyWhenItBindsAgain)
{
    Team& team = newTeam(TeamType::Failsafe, {{u"TeamType", 6u}});
    Member& member = team.add();
    host.eraseValue(team.key(), u"TeamType");
    ndis.reconfigure();
    EXPECT_FALSE(team.untagged.adapter.isRunning());

    unbind(member);
    team.bind(member);
    EXPECT_EQ(senderOf(team.untagged, {&member}), 0);
}

TEST_F(Configuration, WarnsOfAModeOutOfRangeAndGoesOn)
{
    struct Case {
        TeamType type;
        lab::Text name;
        uint32_t value;
        bool warns;
    };
    for (const Case& mode : {Case{TeamType::Dynamic8023ad, u"Distribution", 3, true},
                             {TeamType::SwitchIndependent, u"Distribution", 7, false},
                             {TeamType::Static8023ad, u"LacpMode", 5, true},
                             {TeamType::Failsafe, u"LacpMode", 2, true},
                             {TeamType::Failsafe, u"Failback", 3, true},
                             {TeamType::Failsafe, u"FailbackDelay", 300, false}}) {
        Team& team = newTeam(mode.type, {{mode.name, mode.value}});
        team.add();
        EXPECT_TRUE(team.untagged.adapter.isRunning());
        EXPECT_EQ(events(), std::vector(mode.warns ? 1 : 0, LogEvent::InvalidConfiguration));
    }
}

TEST_F(Configuration, TakesANetworkAddressOnlyIfItIsWellFormed)
{
    const auto addressFrom = [&](const lab::RegistryValue& value) {
        Team& team = newTeam(TeamType::Failsafe, {{u"NetworkAddress", value}});
        const Member& member = team.add();
        const MacAddress address = team.untagged.address();
        EXPECT_EQ(member.settings().currentAddress, address);
        return address != member.ownAddress() ? std::optional(address) : std::nullopt;
    };
    for (const lab::Text text : {u"02-AB-CD-3A-4F-10", u"02abcd3a4f10", u"02:AB:CD 3A:4F:10", u"-02ABCD3A4F10"})
        EXPECT_EQ(addressFrom(text), configuredAddress);
    EXPECT_EQ(addressFrom(u"02ABCD3A4F1"), (MacAddress{0x02, 0xAB, 0xCD, 0x3A, 0x4F, 0x01}));
    for (const lab::Text text : {u"", u"01-00-5E-00-00-01", u"000000000000", u"02-AB-CD-3A-4F", u"02-AB-CD-3A-4F-10-",
                                 u"2-AB-CD-3A-4F-10", u"02--AB-CD-3A-4F-10", u"02ABCD3A4F1G"})
        EXPECT_EQ(addressFrom(text), std::nullopt) << std::string(text.begin(), text.end());
    EXPECT_EQ(addressFrom(12u), std::nullopt);
}

TEST_F(Configuration, TakesTheDefaultForAPropertyOutOfRange)
{
    for (const auto& [jumboPacket, mtu] : {std::pair{9614u, 9600u}, {142, 128}, {141, 1500}, {9615, 1500}}) {
        Team& team = newTeam(TeamType::Failsafe, {}, {{u"*JumboPacket", jumboPacket}});
        team.add({.maxFrameSize = mtu});
        EXPECT_EQ(team.untagged.number(OID_GEN_MAXIMUM_FRAME_SIZE), mtu);
        EXPECT_EQ(team.untagged.number(OID_GEN_MAXIMUM_TOTAL_SIZE), mtu + 14);
    }
}

TEST_F(Configuration, SurvivesTextsThatAreTooLongOrAreNumbers)
{
    for (const lab::RegistryValue& odd : std::vector<lab::RegistryValue>{lab::Text(4000, u'{'), 0x12345678u}) {
        Team& team = newTeam(TeamType::Failsafe, {{u"PrimaryGuid", odd}});
        team.add();
        EXPECT_TRUE(team.untagged.adapter.isRunning());
        host.write(team.key(), {{u"UpperBindings", odd}});
        ndis.reconfigure();
        EXPECT_TRUE(team.untagged.isConnected());
    }
}

using VirtualAdapters = PairTest;

TEST_F(VirtualAdapters, AreMadeOnceEachAsTheyAreListed)
{
    host.listVirtual(team.guid, untagged.adapter.name());
    const Stack& vlan = team.addVirtual(5);
    host.write(team.key(), {{u"UpperBindings", vlan.adapter.name() + u'\0'}});
    ndis.reconfigure();

    EXPECT_EQ(untagged.teamInfo().virtualCount, 2u);
    EXPECT_EQ(untagged.starts, 1);
    EXPECT_EQ(vlan.starts, 1);
    EXPECT_THAT(events(), IsEmpty());

    host.eraseValue(team.key(), u"UpperBindings");
    ndis.reconfigure();
    EXPECT_THAT(events(), ElementsAre(LogEvent::ConfigurationUnreadable));
    EXPECT_TRUE(vlan.adapter.isRunning());
}

TEST_F(VirtualAdapters, StopAtSixtyFour)
{
    for (uint32_t id = 1; id < maxTeamVirtuals; ++id)
        ASSERT_TRUE(team.addVirtual(id).adapter.isRunning());
    EXPECT_FALSE(team.addVirtual(maxTeamVirtuals).adapter.isRunning());
    EXPECT_EQ(untagged.teamInfo().virtualCount, maxTeamVirtuals);
    EXPECT_THAT(events(), ElementsAre(LogEvent::InvalidConfiguration));
}

TEST_F(VirtualAdapters, TagOnlyWithAValidTypeAndId)
{
    struct Case {
        uint32_t type;
        uint32_t id;
        bool tags;
    };
    for (const Case vlan : {Case{1, 4095, true}, {1, 4096, false}, {1, 0, false}, {2, 5, false}, {0, 5, false}}) {
        Stack& stack = team.listVirtual();
        host.installVirtual(stack.adapter.name(), 0, stack);
        host.write(host.deviceKey(stack.adapter.name()).value_or(u""),
                   {{u"VlanType", vlan.type}, {u"VlanId", vlan.id}});
        ndis.reconfigure();
        stack.send(anyFrame);
        EXPECT_THAT(primary.sent(), ElementsAre(vlan.tags ? tagged(anyFrame, {4095}) : anyFrame));
    }
}

TEST_F(VirtualAdapters, StartWhenTheirDeviceAppears)
{
    Stack& late = team.listVirtual();
    ndis.reconfigure();
    primary.pullCable();
    host.installVirtual(late.adapter.name(), 7, late);

    ASSERT_EQ(late.adapter.start(), NDIS_STATUS_SUCCESS);
    late.send(anyFrame);
    EXPECT_THAT(standby.sent(), ElementsAre(tagged(anyFrame, {7})));
    standby.pullCable();
    EXPECT_THAT(late.statuses(), Contains(NDIS_STATUS_MEDIA_DISCONNECT));
}

TEST_F(VirtualAdapters, ThatNeverStartedOrFailedToDoNotHoldUpTheEndOfTheTeam)
{
    Stack& absent = team.listVirtual();
    Stack& failing = team.listVirtual();
    ndis.reconfigure();
    host.installVirtual(failing.adapter.name(), 7, failing);
    host.eraseKey(host.deviceKey(failing.adapter.name()).value_or(u""));
    EXPECT_EQ(failing.adapter.start(), NDIS_STATUS_FAILURE);
    EXPECT_THAT(events(), ElementsAre(LogEvent::ConfigurationUnreadable));
    EXPECT_EQ(entry(LogEvent::ConfigurationUnreadable).text, failing.adapter.name());

    unbind(standby);
    unbind(primary);
    host.installVirtual(absent.adapter.name(), 8, absent);
    EXPECT_EQ(absent.adapter.start(), NDIS_STATUS_FAILURE) << "its initialisation has been cancelled";
}

TEST_F(VirtualAdapters, ThatAreInitialisingHoldUpTheEndOfTheTeam)
{
    unbind(standby);
    Stack& slow = team.listVirtual();
    ndis.reconfigure();
    host.installVirtual(slow.adapter.name(), 7, slow);
    // The missing key makes Initialize write to the log, where it can be kept waiting.
    host.eraseKey(host.deviceKey(slow.adapter.name()).value_or(u""));
    host.onLog = [&](const lab::LogEntry& entry) {
        if (entry.text == slow.adapter.name())
            advance(1500ms);
    };
    inBackground([&] { slow.adapter.start(); });

    const auto& unload = inBackground([&] { ndis.unload(); });
    EXPECT_FALSE(finishes(unload));
    EXPECT_TRUE(finishes(unload));
    host.onLog = nullptr;
}

TEST_F(VirtualAdapters, ThatHaveNotStartedTakeNoFramesFromTheOthers)
{
    team.listVirtual();
    ndis.reconfigure();
    untagged.adapter.halt();
    ndis.reconfigure();

    primary.receive(frameTo(broadcastAddress));
    EXPECT_THAT(untagged.received(), SizeIs(1));
}

TEST_F(VirtualAdapters, ComeBackAtTheNextReconfigurationAfterAHalt)
{
    untagged.adapter.halt();
    EXPECT_TRUE(primary.receive(frameTo(broadcastAddress)));
    EXPECT_THAT(untagged.received(), IsEmpty());

    ndis.reconfigure();
    EXPECT_EQ(sender(), 0);
    bool addressingReset = false;
    EXPECT_EQ(untagged.adapter.reset(addressingReset), NDIS_STATUS_SUCCESS);
    EXPECT_TRUE(addressingReset);
}

} // namespace
