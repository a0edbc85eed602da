// The connection to the notify object, and what every operation makes of its failures and restarts.

#include "lab/netcfg/write_lock.h"
#include "tests/api/api_test.h"

using testing::ElementsAre;

namespace {

using Connection = ApiTest;

// A reading operation that goes through the whole connection. Only its result counts, so the list
// is dropped.
tkvt_result_t listTeams()
{
    return tkvt_get_teams(std::make_unique<TeamsList>().get());
}

// The 73 codes from 50000 to 50072 must have a text, and the neighbours 49999 and 50073 show that
// the range ends there.
TEST(ResultTexts, CoverResultsAndJoinStatesAndNothingElse)
{
    for (uint32_t code = 50000; code <= 50072; ++code)
        EXPECT_STRNE(tkvt_error_text(tkvt_result_t{code}), L"Unknown Error") << code;
    for (const uint32_t code : {0u, 49999u, 50073u, 0xFFFFFFFFu})
        EXPECT_STREQ(tkvt_error_text(tkvt_result_t{code}), L"Unknown Error");
    EXPECT_STREQ(tkvt_error_text(tkvt_result_t{50035}), L"Provided file is corrupted");
    EXPECT_STREQ(tkvt_error_text(tkvt_result_t{50072}), L"Adapter is in failed state");
}

// A plain TEST without the fixture, so that COM is not yet initialised on this thread when the
// first two calls are made.
TEST(WithoutCom, OnlyTheInstallationTestWorks)
{
    EXPECT_EQ(tkvt_is_teaming_installed(), Success);
    EXPECT_EQ(listTeams(), ComInitializationFailed);
    // The apartment lasts to the end of the test, and the same two calls are repeated under it.
    const ComInitialization apartment(COINIT_APARTMENTTHREADED);
    EXPECT_EQ(tkvt_is_teaming_installed(), Success);
    EXPECT_EQ(listTeams(), Success);
}

TEST_F(Connection, IsCommittedAndClosedAfterAFailedOperationToo)
{
    probe.fail("RvUiGetTeamsList");
    EXPECT_EQ(listTeams(), TeamsListFailed);
    // Closing runs against the order of opening. The commit comes after the notify object is shut
    // down but before Uninitialize, and the write lock goes last, so nobody else can change the
    // configuration in between.
    EXPECT_THAT(probe.calls(), ElementsAre("CreateNotifyObject", "CreateNetCfg", "AcquireWriteLock", "Initialize",
                                           "FindComponent", "RvUiInitialize", "RvUiGetTeamsList", "RvUiUninitialize",
                                           "Apply", "Uninitialize", "ReleaseWriteLock"));
}

TEST_F(Connection, AFailedOpeningUndoesJustTheStepsThatWereDone)
{
    // The counts say how far the opening got. A failure before the lock has nothing to undo, a
    // failed Initialize gives back only the lock, and a later one needs both. S_FALSE from
    // FindComponent is a success code in COM terms, yet it means that the component is not there.
    const struct {
        const char* step;
        HRESULT answer;
        size_t unlocks;
        size_t uninitializations;
    } cases[] = {
        {"CreateNotifyObject", E_FAIL, 0, 0}, {"CreateNetCfg", E_FAIL, 0, 0},   {"Initialize", E_FAIL, 1, 0},
        {"FindComponent", S_FALSE, 1, 1},     {"RvUiInitialize", E_FAIL, 1, 1},
    };
    for (const auto& [step, answer, unlocks, uninitializations] : cases) {
        SCOPED_TRACE(step);
        probe.reset();
        probe.answer(step, answer);
        EXPECT_EQ(listTeams(), TeamingNotInstalled);
        EXPECT_EQ(probe.count("ReleaseWriteLock"), unlocks);
        EXPECT_EQ(probe.count("Uninitialize"), uninitializations);
        EXPECT_EQ(probe.count("Apply"), 0u);
        // The installation test does not depend on RvUiInitialize, so it still succeeds when just
        // that step fails. The step is made a std::string because comparing two char pointers
        // would compare addresses.
        EXPECT_EQ(tkvt_is_teaming_installed(), std::string(step) == "RvUiInitialize" ? Success : TeamingNotInstalled);
    }
}

TEST_F(Connection, TriesSixTimesForALockThatIsTaken)
{
    // The 1 limits the answer to a single call: the first try finds the lock taken and the second
    // gets it.
    probe.answer("AcquireWriteLock", S_FALSE, 1);
    EXPECT_EQ(listTeams(), Success);
    EXPECT_EQ(lab::WriteLock::holder(), L"RvZorv CLIENT");

    probe.reset();
    // A lock that is really held for the rest of the test, so that all tries fail.
    const lab::WriteLock other(L"Somebody");
    EXPECT_EQ(tkvt_is_teaming_installed(), Success);
    EXPECT_EQ(listTeams(), LockNotAvailable);
    // Both calls since the reset are counted, so the six tries of the listing leave none for the
    // installation test.
    EXPECT_EQ(probe.count("AcquireWriteLock"), 6u);
    EXPECT_EQ(probe.count("ReleaseWriteLock"), 0u);
}

/// Every changing operation, on a team of two members with its untagged adapter.
class Changes : public ApiTest {
protected:
    // One operation with the call it makes on the notify object. failure is the result when that
    // call or the commit fails, afterReboot the result when the call asks for a restart.
    struct Change {
        const char* call;
        tkvt_result_t failure;
        tkvt_result_t afterReboot;
        std::function<tkvt_result_t()> run;
    };

    // Runs after the members are initialised. The functions in changes read the fields only when
    // they run, so they see what is filled in here.
    void SetUp() override
    {
        team = createTeam(teamRequest(L"Team", {plain[0], plain[1]}));
        modification = modifyRequest(team.guid, TeamType::SwitchIndependent);
        append(properties, PropertyEntry{0, L"*LsoV1IPv4", 0, 0});
    }

    TeamRecord team{};
    // Bound while the team is still empty, it shows the real GUID once SetUp has assigned the
    // record. It must be declared after team.
    const GUID& untagged = team.virtuals.items[0].guid;
    CreateTeamRequest creation = teamRequest(L"Other", {plain[2]});
    ModifyTeamRequest modification{};
    PropertyList properties{};
    // The order matters, as the tests run these one after another on the same team: the untagged
    // adapter is renamed before it is removed, and the team is destroyed last because the others
    // need it. A reload appears twice, once for each phase that can fail.
    const std::vector<Change> changes = {
        {"RvUiCreateTeam", CreateTeamFailed, RebootRequired, [&] { return tkvt_create_team(&creation); }},
        {"RvUiModifyTeam", ModifyTeamFailed, RebootRequired, [&] { return tkvt_modify_team(&modification); }},
        {"RvUiAddAdapters", MemberChangeFailed, RebootRequired,
         [&] { return tkvt_add_adapter_to_team(&team.guid, &plain[3]); }},
        {"RvUiRemoveAdapters", MemberChangeFailed, RebootRequired,
         [&] { return tkvt_remove_adapter_from_team(&team.guid, &plain[1]); }},
        {"RvUiSetTeamProperties", PropertyCallFailed, RebootRequired,
         [&] { return tkvt_set_team_properties(&team, &properties); }},
        {"RvUiReloadPhase1", ReloadFailed, RebootRequired, [&] { return tkvt_reload_team(&team.guid); }},
        {"RvUiReloadPhase2", ReloadFailed, RebootRequired, [&] { return tkvt_reload_team(&team.guid); }},
        {"RvUiAddVirtuals", VirtualChangeFailed, VirtualChangeFailed,
         [&] { return tkvt_add_vlan(&team.guid, false, 10, nullptr, false); }},
        {"RvUiModifyVirtuals", VirtualChangeFailed, VirtualChangeFailed,
         [&] { return tkvt_modify_vlan(&team.guid, &untagged, L"New", 0, 0); }},
        {"RvUiRemoveVirtuals", VirtualChangeFailed, VirtualChangeFailed,
         [&] { return tkvt_remove_virtual(&team.guid, &untagged); }},
        {"RvUiDestroyTeam", DeleteTeamFailed, RebootRequired, [&] { return tkvt_delete_team(&team.guid, 1); }},
    };
};

TEST_F(Changes, AFailedCallOrCommitGivesTheOperationsOwnCodeAndChangesNothing)
{
    const std::string before = describeTeams();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.call);
        probe.reset();
        probe.fail(change.call);
        EXPECT_EQ(change.run(), change.failure);

        // Now the call itself succeeds and only the commit fails, which must give the same code as
        // a failed call.
        probe.reset();
        probe.fail("Apply");
        EXPECT_EQ(change.run(), change.failure);
        // Without a reset the commit still fails, so this checks that a failure outranks a request
        // for a restart.
        probe.askForReboot(change.call);
        EXPECT_EQ(change.run(), change.failure);
        // The commit is still set to fail here, and describeTeams would throw if listing the teams
        // reported that.
        EXPECT_EQ(describeTeams(), before) << "reading needs no commit";
    }
}

// The three calls on virtual adapters have the same code in failure and afterReboot, so a restart
// they ask for counts as a failure.
TEST_F(Changes, ARequestForARestartIsPassedOnExceptForVlans)
{
    for (const Change& change : changes) {
        probe.reset();
        probe.askForReboot(change.call);
        EXPECT_EQ(change.run(), change.afterReboot) << change.call;
    }
}

TEST_F(Changes, NothingIsSentWithoutTheListOfTeams)
{
    for (const Change& change : changes) {
        if (change.failure == PropertyCallFailed)
            continue; // The caller brings the record.
        // Every operation left here reads the teams before its own call, so a failed list must
        // stop it with nothing sent.
        probe.reset();
        probe.fail("RvUiGetTeamsList");
        EXPECT_EQ(change.run(), TeamsListFailed) << change.call;
        EXPECT_EQ(probe.count(change.call), 0u) << change.call;
    }
}

TEST_F(Changes, AnUnknownTeamIsRefused)
{
    // The modification holds its own copy of the GUID from SetUp, so both are replaced. Creation
    // names no team, and setting properties takes a whole record, which is why those two are
    // passed over below.
    team.guid = modification.team = unknownGuid;
    for (const Change& change : changes) {
        if (change.failure != CreateTeamFailed && change.failure != PropertyCallFailed) {
            EXPECT_EQ(change.run(), InvalidTeamId) << change.call;
        }
    }
}

TEST_F(Changes, OtherFailedCallsHaveTheirOwnCodes)
{
    const auto adapters = std::make_unique<AdaptersList>();
    PropertyTable table{};
    MacAddress address{};
    // The same failing call can give different operations the same code, so it is listed once for
    // each operation that depends on it. Several cases want plain[2]: one that got through would
    // take the adapter away from those after it.
    const std::tuple<const char*, tkvt_result_t, std::function<tkvt_result_t()>> cases[] = {
        {"RvUiGetAdaptersList", AdaptersListFailed, [&] { return tkvt_get_adapters(adapters.get()); }},
        {"RvUiGetAdaptersList", AdaptersListFailed, [&] { return tkvt_create_team(&creation); }},
        {"RvUiGetAdaptersList", AdaptersListFailed, [&] { return tkvt_add_adapter_to_team(&team.guid, &plain[2]); }},
        {"RvUiGetAdaptersList", AdaptersListFailed, [&] { return tkvt_add_vlan(&plain[2], true, 5, nullptr, false); }},
        {"RvUiGetPropertyTable", PropertyCallFailed, [&] { return tkvt_create_team(&creation); }},
        {"RvUiGetPropertyTable", PropertyCallFailed, [&] { return tkvt_get_property_table(&table); }},
        {"RvUiGetPropertyTable", PropertyCallFailed, [&] { return tkvt_get_property_entry(0, table.items); }},
        {"RvUiGetTeamProperties", PropertyCallFailed,
         [&] { return tkvt_get_team_properties(&team.guid, &properties); }},
        {"RvUiGetAdapterProperties", PropertyCallFailed,
         [&] { return tkvt_get_adapter_properties(team.members.items, &properties); }},
        {"RvUiQueryInformation", OidQueryFailed, [&] { return tkvt_get_permanent_mac(&plain[0], address.data(), 6); }},
        {"CreateConnectionManager", ReloadFailed, [&] { return tkvt_reload_team(&team.guid); }},
        {"EnumConnections", ReloadFailed, [&] { return tkvt_reload_team(&team.guid); }},
    };
    for (const auto& [call, code, run] : cases) {
        // Clears the previous failure, which would otherwise stop the next operation at the wrong
        // step.
        probe.reset();
        probe.fail(call);
        EXPECT_EQ(run(), code) << call;
    }
}

} // namespace
