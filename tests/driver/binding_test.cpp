// Load, unload, and the binding to an adapter.
#include "tests/driver/driver_test.h"

namespace {

class Load : public DriverTest {
protected:
    Load() : DriverTest(Start::Unloaded) {}
};

TEST_F(Load, FailsOnlyWhenARegistrationDoesAndLogsAMissingWorker)
{
    std::vector<lab::Status> failures;
    for (size_t allocation = 1; events() != std::vector{LogEvent::LowMemory}; ++allocation) {
        ASSERT_LT(allocation, 10u);
        ndis.unload();
        ndis.failAllocation(allocation);
        if (const lab::Status status = host.load(); status != NDIS_STATUS_SUCCESS)
            failures.push_back(status);
    }
    EXPECT_THAT(failures, ElementsAre(NDIS_STATUS_RESOURCES, NDIS_STATUS_RESOURCES));

    Team& team = newTeam(TeamType::Failsafe);
    EXPECT_TRUE(team.add().isOpen());
    EXPECT_EQ(team.untagged.starts, 0);
}

TEST_F(Load, TracesOnlyWhatItsParametersAskFor)
{
    const auto traceOfALife = [&](const lab::RegistryValues& parameters) {
        host.write(u"Services\\RvZorv\\Parameters", parameters);
        testing::internal::CaptureStderr();
        host.load();
        newTeam(TeamType::Failsafe).add();
        ndis.unload();
        return testing::internal::GetCapturedStderr();
    };
    constexpr uint32_t teamFlag = 0x10000;
    constexpr uint32_t errorsOnly = 2;
    EXPECT_EQ(traceOfALife({}), "");
    EXPECT_THAT(traceOfALife({{u"TraceFlags", teamFlag}}), testing::HasSubstr("0123456789AB}"));
    EXPECT_EQ(traceOfALife({{u"TraceLevel", errorsOnly}}), "");
}

TEST_F(Load, UnloadUnbindsTheMembersAndHaltsTheirTeams)
{
    for (const TeamType type : {TeamType::Failsafe, TeamType::Dynamic8023ad, TeamType::SwitchIndependent}) {
        ASSERT_EQ(host.load(), NDIS_STATUS_SUCCESS);
        Team& team = newTeam(type);
        team.add();
        Member& second = team.add();
        advance(5s);
        ASSERT_TRUE(team.untagged.isConnected());

        ndis.unload();
        EXPECT_FALSE(second.isOpen());
        EXPECT_FALSE(team.untagged.adapter.isRunning());
        EXPECT_EQ(second.settings().currentAddress, second.ownAddress());
    }
}

TEST_F(Load, UnloadWaitsForTheTimerThatIsRunning)
{
    host.load();
    Team& team = newTeam(TeamType::Failsafe);
    Member& primary = team.add();
    Member& standby = team.add();
    team.untagged.setIpAddresses({anyIpAddress});
    standby.onSent = [&](const Bytes&) { advance(1500ms); };
    primary.pullCable();
    advance(2s);
    ASSERT_THAT(standby.sent(), SizeIs(1));

    const auto& unload = inBackground([&] { ndis.unload(); });
    EXPECT_FALSE(finishes(unload));
    EXPECT_TRUE(finishes(unload));
}

using Binding = DriverTest;

TEST_F(Binding, WorksHoweverTheAdapterCompletes)
{
    for (const Completion when : {Completion::AtOnce, Completion::Early, Completion::Later}) {
        Team& team = newTeam(TeamType::Failsafe, {withOwnAddress});
        Member& member = newAdapter();
        member.setHabits({.openAndClose = when, .requests = when, .sends = when});
        ASSERT_EQ(team.bind(member), NDIS_STATUS_SUCCESS);
        EXPECT_EQ(team.untagged.address(), configuredAddress);
        team.untagged.send(anyFrame);
        EXPECT_THAT(member.sent(), ElementsAre(anyFrame));

        unbind(member);
        EXPECT_FALSE(member.isOpen());
        EXPECT_THAT(team.untagged.completions(), ElementsAre(NDIS_STATUS_SUCCESS));
    }
    EXPECT_THAT(events(), IsEmpty());
}

TEST_F(Binding, FailsWithTheStatusOfAFailedOpen)
{
    Team& team = newTeam(TeamType::Failsafe);
    Member& member = newAdapter();
    for (const Completion when : {Completion::AtOnce, Completion::Later}) {
        member.setHabits({.openAndClose = when, .openStatus = NDIS_STATUS_ADAPTER_NOT_READY});
        EXPECT_EQ(team.bind(member), NDIS_STATUS_ADAPTER_NOT_READY);
        EXPECT_THAT(events(), ElementsAre(LogEvent::AdapterUnavailable));
        EXPECT_EQ(entry(LogEvent::AdapterUnavailable).text, u"Tarvik Zorv");

        member.setHabits({.openAndClose = when, .openStatus = NDIS_STATUS_RESOURCES});
        EXPECT_EQ(team.bind(member), NDIS_STATUS_RESOURCES);
        EXPECT_THAT(events(), ElementsAre(LogEvent::LowMemory));
    }
}

TEST_F(Binding, NeedsItsKeyAndBothOfItsValues)
{
    Team& team = newTeam(TeamType::Failsafe);
    Member& member = newAdapter();

    EXPECT_EQ(ndis.bind(member, u"Nowhere"), NDIS_STATUS_FAILURE);
    EXPECT_THAT(events(), ElementsAre(LogEvent::ConfigurationUnreadable));
    EXPECT_EQ(host.bind(member, {{u"TeamGuid", team.guid}}), NDIS_STATUS_FAILURE);
    EXPECT_THAT(events(), ElementsAre(LogEvent::ConfigurationUnreadable));
    EXPECT_EQ(host.bind(member, {{u"DirectBind", 1u}}), NDIS_STATUS_FAILURE);
    EXPECT_THAT(events(), IsEmpty());
    EXPECT_FALSE(member.isOpen());
}

TEST_F(Binding, FindsItsTeamByAMultiStringAndNoTeamByNonsense)
{
    Team& witness = newTeam(TeamType::Failsafe);
    witness.add();
    Team& team = newTeam(TeamType::Failsafe);
    events();

    // A value that is no text leaves the adapter unbound, as a missing one does. Text that names no team's key binds
    // the adapter, which then stays out of every team with the registry's failure.
    Member& number = newAdapter();
    EXPECT_EQ(host.bind(number, {{u"TeamGuid", 7u}, {u"DirectBind", 1u}}), NDIS_STATUS_FAILURE);
    EXPECT_FALSE(number.isOpen());
    EXPECT_THAT(events(), IsEmpty());
    for (const lab::Text& nonsense : {lab::Text(), lab::Text(5000, u'x')}) {
        SCOPED_TRACE(nonsense.size());
        Member& member = newAdapter();
        EXPECT_EQ(host.bind(member, {{u"TeamGuid", nonsense}, {u"DirectBind", 1u}}), NDIS_STATUS_SUCCESS);
        const MemberBindInfo info = witness.untagged.memberInfo(member.guid());
        EXPECT_TRUE(member.isOpen());
        EXPECT_EQ(lab::Status(info.status), NDIS_STATUS_FAILURE);
        EXPECT_EQ(info.joinStatus, JoinStatus::RegistryError);
        EXPECT_THAT(events(), ElementsAre(LogEvent::JoinFailedOnRegistry));
    }
    EXPECT_FALSE(team.untagged.adapter.isRunning());

    host.bind(newAdapter(), team.guid + u'\0', true);
    EXPECT_TRUE(team.untagged.adapter.isRunning());
}

TEST_F(Binding, KeepsAnAdapterThatAnswersNothing)
{
    Team& team = newTeam(TeamType::Failsafe);
    team.add();
    Member& mute = newAdapter();
    mute.onRequest = [](Request&) { return NDIS_STATUS_NOT_SUPPORTED; };

    EXPECT_EQ(team.bind(mute), NDIS_STATUS_SUCCESS);
    const MemberBindInfo info = team.untagged.memberInfo(mute.guid());
    EXPECT_EQ(info.linkSpeed, 0u);
    EXPECT_EQ(info.linkUp, 1u);
    EXPECT_EQ(info.joinStatus, JoinStatus::MtuMismatch);
}

TEST_F(Binding, OffersAGrowingBufferForTheTaskListButNotForEver)
{
    for (const size_t needed : {size_t{9000}, SIZE_MAX}) {
        Team& team = newTeam(TeamType::Failsafe);
        Member& member = newAdapter();
        std::vector<size_t> offered;
        member.intercept(Request::Kind::Query, OID_TCP_TASK_OFFLOAD, [&](Request& request) {
            offered.push_back(request.buffer.size());
            const bool tooShort = request.buffer.size() < needed && offered.size() < 1000;
            return tooShort ? std::optional(NDIS_STATUS_BUFFER_TOO_SHORT) : std::nullopt;
        });

        EXPECT_EQ(team.bind(member), NDIS_STATUS_SUCCESS);
        EXPECT_EQ(team.untagged.adapter.isRunning(), needed != SIZE_MAX);
        EXPECT_LE(offered.back(), 65536u);
        EXPECT_THAT(std::vector({offered.at(0), offered.at(1), offered.at(2)}), ElementsAre(4096, 8192, 12288));
    }
}

TEST_F(Binding, DoesNotFollowATaskListOutOfItsBuffer)
{
    struct Case {
        uint32_t firstOffset;
        uint32_t nextOffset;
    };
    // The last but one leaves no room for the task's 16 bytes; the last leads back to itself.
    for (const Case lie : {Case{0xFFFFFFF0, 0}, {4090, 0}, {28, 0x7FFFFFFF}, {28, 4096 - 28 - 24}, {64, 0u - 36}}) {
        Member& member = newAdapter();
        member.intercept(Request::Kind::Query, OID_TCP_TASK_OFFLOAD, [&](Request& request) {
            const Bytes list = words({1, 28, 0, lie.firstOffset, 2, 0, 0}) +
                               resized(words({1, 24, 1, lie.firstOffset == 64 ? 36 : lie.nextOffset, 16}), 36) +
                               words({1, 24, 1, lie.nextOffset, 16});
            lab::answerWith(request, patched(resized(list, 4096), 4096 - 24, words({1, 24, 0, 0, 16})));
            request.bytesDone = UINT32_MAX;
            return NDIS_STATUS_SUCCESS;
        });
        EXPECT_EQ(newTeam(TeamType::Failsafe).bind(member), NDIS_STATUS_SUCCESS);
        EXPECT_THAT(events(), Contains(LogEvent::OffloadMismatch));
    }
}

TEST_F(Binding, AcceptsEveryPnpEventAndReconfiguresOnOne)
{
    Team& team = newTeam(TeamType::Failsafe);
    Member& member = team.add();
    Stack& later = team.listVirtual();
    host.installVirtual(later.adapter.name(), 5, later);

    for (const int code : {NetEventSetPower, NetEventQueryRemoveDevice, NetEventBindsComplete, NetEventBindList})
        EXPECT_EQ(ndis.sendPnpEvent(member, code), NDIS_STATUS_SUCCESS);
    EXPECT_FALSE(later.adapter.isRunning());
    EXPECT_EQ(ndis.sendPnpEvent(member, NetEventReconfigure), NDIS_STATUS_SUCCESS);
    EXPECT_TRUE(later.adapter.isRunning());
}

TEST_F(Binding, BindsThatMeetARunningReconfigurationReturnOnlyOnceJoined)
{
    Team& team = newTeam(TeamType::Failsafe);
    team.untagged.onStart = [&] { advance(1500ms); };
    const auto& first = inBackground([&] { team.add(); });
    const auto& second = inBackground([&] { team.add(); });
    const auto& third = inBackground([&] { team.add(); });

    EXPECT_FALSE(finishes(second));
    ASSERT_TRUE(finishes(first) && finishes(second) && finishes(third));
    EXPECT_EQ(team.untagged.teamInfo().memberCount, 3u);
}

} // namespace
