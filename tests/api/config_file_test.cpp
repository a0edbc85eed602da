// Saving and restoring the whole configuration.

#include "lab/netcfg/team_store.h"
#include "tests/api/api_test.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

/// Works in a folder of its own, which is the temporary folder too, so that nothing left behind goes unseen.
class ConfigFile : public ApiTest {
protected:
    using Damage = std::function<void(TeamConfigFile&)>;

    void SetUp() override
    {
        fs::create_directory(folder);
        // Windows looks at TMP first when it is asked for the temporary folder.
        SetEnvironmentVariableW(L"TMP", folder.c_str());
    }

    void TearDown() override
    {
        // A saved file is read-only and could not be removed as it is. If there is no file,
        // neither this call nor the next one minds.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        fs::remove(path);
        // Only the saved file itself was removed, so a temporary file that a save forgot fails the
        // test here.
        EXPECT_TRUE(fs::is_empty(folder));
        ApiTest::TearDown();
    }

    tkvt_result_t save() { return tkvt_save_team_config(path.c_str()); }
    tkvt_result_t restore() { return tkvt_restore_team_config(path.c_str()); }

    std::unique_ptr<TeamConfigFile> read()
    {
        auto image = std::make_unique<TeamConfigFile>();
        // A file that is too short leaves the rest of the image at zero.
        std::ifstream(path, std::ios::binary).read(reinterpret_cast<char*>(image.get()), sizeof *image);
        return image;
    }

    void write(const TeamConfigFile& image, size_t size = sizeof(TeamConfigFile))
    {
        // An earlier save may have left the file read-only, and then it could not be opened for
        // writing. A smaller size cuts the file short.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(&image), size);
    }

    /// Writes a changed copy with a digest that fits it.
    void forge(const TeamConfigFile& original, const Damage& damage)
    {
        // The original stays as it is, so a test can forge many files from one save.
        const auto image = std::make_unique<TeamConfigFile>(original);
        damage(*image);
        writeSealed(path, *image);
    }

    /// Two teams, the first with two members, a primary and two virtual adapters.
    std::unique_ptr<TeamConfigFile> saveTwoTeams()
    {
        CreateTeamRequest request = teamRequest(L"First", {plain[0], plain[1]});
        request.primary = plain[1];
        const GUID first = createTeam(request).guid;
        // Becomes the first team's second virtual adapter, virtuals.items[1], which the damage
        // tests rely on.
        require(tkvt_add_vlan(&first, false, 10, nullptr, false));
        createTeam(teamRequest(L"Second", {plain[2]}, TeamType::Dynamic8023ad));
        require(save());
        return read();
    }

    void expectRoundTrip(size_t virtualAdapters)
    {
        const std::string saved = describeTeams();
        ASSERT_EQ(save(), Success);
        lab::removeAllTeams();
        // A team that the file does not know, on an adapter that the saved teams may need. The
        // restore has to clear it away first.
        createTeam(teamRequest(L"In the way", {plain[0]}));
        ASSERT_EQ(restore(), Success);
        EXPECT_EQ(describeTeams(), saved);
        // The number is the total over all teams. It shows that the driver followed, not just the
        // stored configuration.
        EXPECT_TRUE(driverRuns(virtualAdapters));
    }

    const fs::path folder = L"C:\\saved teams";
    const fs::path path = folder / L"t\u00E9ams.rvs";
};

TEST_F(ConfigFile, AwkwardTeamsComeBackUnchanged)
{
    buildAwkwardTeams(*this);
    expectRoundTrip(7);
}

TEST_F(ConfigFile, SixteenTeamsSixteenMembersAndSixtyFourVlansComeBackUnchanged)
{
    const TeamRecord big = createTeam(teamRequest(L"Big", {plain.begin(), plain.begin() + maxTeamMembers}));
    // The adapter that came with the team becomes VLAN 1, so adding 2 to 64 fills the team exactly
    // and 65 is one too many.
    require(tkvt_modify_vlan(&big.guid, &big.virtuals.items[0].guid, L"Vlan1", true, 1));
    for (uint32_t id = 2; id <= maxTeamVirtuals; ++id)
        require(tkvt_add_vlan(&big.guid, false, id, nullptr, false));
    EXPECT_EQ(tkvt_add_vlan(&big.guid, false, 65, nullptr, false), TooManyVlans);
    for (uint32_t index = 1; index <= maxTeams; ++index) {
        const CreateTeamRequest request = teamRequest(L"", {plain[maxTeamMembers + index]});
        // The big team is there already. Fifteen more make sixteen, and the last round has to be
        // refused.
        EXPECT_EQ(tkvt_create_team(&request), index < maxTeams ? Success : CreateTeamFailed);
    }
    // 64 adapters of the big team and one for each of the 15 others make 79.
    expectRoundTrip(maxTeamVirtuals + maxTeams - 1);
}

TEST_F(ConfigFile, ATeamThatLostItsLastMemberIsLeftOut)
{
    const GUID empty = createTeam(teamRequest(L"Empty", {plain[1]})).guid;
    createTeam(teamRequest(L"Kept", {plain[2]}));
    // The team stays in the configuration without members. A file with such a team would be
    // refused, so the save leaves it out, and the restore then does away with it.
    require(tkvt_remove_adapter_from_team(&empty, &plain[1]));
    require(save());
    require(restore());
    EXPECT_EQ(currentTeams()->count, 1u);
    EXPECT_STREQ(currentTeams()->items[0].name, L"Kept");
}

TEST_F(ConfigFile, WhatOtherToolsLeftBehindNeverGivesAFileThatWouldBeRefused)
{
    createTeam(teamRequest(L"Twice", {plain[0]}));
    createTeam(teamRequest(L"Other", {plain[1]}));
    // Goes to the store directly, because it has to hold what the library itself would not write.
    lab::Teams stored = lab::loadTeams();
    copyText(stored[1].name, L"Twice");
    lab::storeTeams(stored);
    EXPECT_EQ(save(), SaveFailed);
    EXPECT_FALSE(fs::exists(path));

    // The first fault is mended before the next is made, so each save meets one alone.
    copyText(stored[1].name, L"Other");
    uint32_t& value = stored[1].properties.items[0].value;
    // value refers into stored, so this changes the list that is stored next, and allowed keeps
    // the number to put back.
    const uint32_t allowed = std::exchange(value, UINT32_MAX);
    lab::storeTeams(stored);
    EXPECT_EQ(save(), SaveFailed);
    EXPECT_FALSE(fs::exists(path));

    value = allowed;
    stored[1].primarySet = true;
    // A primary that belongs to another team does not stop the save. It is dropped, which leaves a
    // file that can be restored.
    stored[1].primary = stored[0].members.items[0];
    lab::storeTeams(stored);
    require(save());
    EXPECT_FALSE(read()->teams.items[1].primarySet);
}

TEST_F(ConfigFile, NoTeamsGiveAKnownReadOnlyFile)
{
    // An existing file that can be written to is replaced, and nothing of its old content or size
    // remains.
    std::ofstream(path) << "an older file";
    require(save());
    // The size does not depend on the number of teams, because the lists have fixed room for all
    // of them.
    EXPECT_EQ(fs::file_size(path), 1'005'520u);
    // Without teams the content is the same on every machine, so the digest can be written out. A
    // change to the layout, or to the way the digest is made, shows here.
    EXPECT_STREQ(read()->digest.data(), L"119fcc5b4268495e5067abfc8a4f2376");
    EXPECT_TRUE(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY);

    createTeam(teamRequest(L"Team", {plain[0]}));
    // The read-only file of the first save is in the way. It still describes no teams, so
    // restoring it removes the one just created.
    EXPECT_EQ(save(), FileOperationFailed);
    require(restore());
    EXPECT_EQ(describeTeams(), "");
}

TEST_F(ConfigFile, AFailedSaveLeavesThePathAsItWas)
{
    EXPECT_EQ(tkvt_save_team_config((folder / L"missing" / L"teams.rvs").c_str()), FileOperationFailed);
    const std::pair<const char*, tkvt_result_t> failures[] = {
        {"RvUiGetTeamsList", TeamsListFailed},
        {"RvUiGetPropertyTable", SaveFailed},
    };
    for (const auto& [call, code] : failures) {
        probe.reset();
        probe.fail(call);
        EXPECT_EQ(save(), code) << call;
        EXPECT_FALSE(fs::exists(path));
    }

    // The probe still makes the last call of the table fail, so this save breaks off with a file
    // already in place.
    std::ofstream(path) << "precious";
    EXPECT_EQ(save(), SaveFailed);
    probe.reset();
    {
        // Share mode 0 keeps everyone else from opening the file. The block closes the handle
        // before the file is looked at again.
        const Handle inUse(CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
        EXPECT_EQ(save(), FileOperationFailed);
    }
    EXPECT_EQ(fs::file_size(path), std::string_view("precious").size());
}

TEST_F(ConfigFile, ADamagedFileIsRefused)
{
    // No file exists yet, which is told apart from one that is damaged.
    EXPECT_EQ(restore(), FileOperationFailed);
    const auto saved = saveTwoTeams();
    // The first damage lies in a place that neither of the two teams uses, so only a digest over
    // the whole list can notice it. The last two leave the list alone: the digest must match
    // exactly, letter case included.
    const Damage damages[] = {
        [](auto& file) { file.teams.items[15].properties.items[63].zero ^= 1; },
        [](auto& file) { file.teams.items[0].name[0] ^= 1; },
        [](auto& file) { CharUpperW(file.digest.data()); },
        [](auto& file) { file.digest.back() = L'0'; },
    };
    for (const Damage& damage : damages) {
        const auto image = std::make_unique<TeamConfigFile>(*saved);
        damage(*image);
        // Written without a new digest, unlike what forge does.
        write(*image);
        EXPECT_EQ(restore(), FileCorrupted) << "case " << &damage - damages;
    }
    for (const size_t size : {size_t{0}, size_t{100}, sizeof *saved - 1}) {
        write(*saved, size);
        EXPECT_EQ(restore(), FileCorrupted) << size;
    }
    // Refusal has to come before the existing teams are touched, since a restore destroys them.
    EXPECT_EQ(probe.count("RvUiDestroyTeam"), 0u);
}

TEST_F(ConfigFile, AHostileFileWithAFittingDigestIsRefused)
{
    const auto saved = saveTwoTeams();
    // Fills the whole array, so that no terminator is left anywhere in it.
    const auto unterminate = [](auto& text) { std::ranges::fill(text, L'x'); };
    // Each case breaks one rule. The first team takes those that need a second member or a VLAN,
    // and the second those about 802.3ad or about a clash between teams.
    const std::function<void(TeamRecord & first, TeamRecord & second)> damages[] = {
        [](auto& team, auto&) { team.members.count = 17; },
        [](auto& team, auto&) { team.members.count = 0; },
        [](auto& team, auto&) { team.virtuals.count = 0xFFFFFFFF; },
        [](auto& team, auto&) { team.properties.count = 65; },
        [&](auto& team, auto&) { unterminate(team.name); },
        [&](auto& team, auto&) { unterminate(team.primary.displayName); },
        [&](auto& team, auto&) { unterminate(team.members.items[1].hardwareId); },
        [&](auto& team, auto&) { unterminate(team.members.items[1].location); },
        [&](auto& team, auto&) { unterminate(team.virtuals.items[1].name); },
        [&](auto& team, auto&) { unterminate(team.properties.items[1].keyword); },
        [](auto& team, auto&) { team.name[0] = 0; },
        [](auto& team, auto&) { team.failback = FailbackType::NotApplicable; },
        [](auto& team, auto&) { team.failbackDelay = 300; },
        [](auto& team, auto&) { team.macSet = true; },
        [](auto& team, auto&) { team.primary.guid = unknownGuid; },
        [](auto& team, auto&) { team.virtuals.items[1].vlanId = 4095; },
        [](auto& team, auto&) { team.virtuals.items[1].vlanId = 0; },
        [](auto& team, auto&) { team.virtuals.items[1].tagged = false; },
        [](auto& team, auto&) { copyText(team.virtuals.items[1].name, team.virtuals.items[0].name); },
        [](auto& team, auto&) { team.members.items[0] = team.members.items[1]; },
        [](auto&, auto& second) { second.type = TeamType{6}; },
        [](auto&, auto& second) { second.lacpMode = LacpMode{2}; },
        [](auto&, auto& second) { second.distribution = DistributionType::NotApplicable; },
        [](auto&, auto& second) { second.members.items[0].ownAdapter = false; },
        [](auto& first, auto& second) { copyText(second.name, first.name); },
        [](auto& first, auto& second) { second.members.items[0] = first.members.items[0]; },
    };
    for (const auto& damage : damages) {
        forge(*saved, [&](auto& file) { damage(file.teams.items[0], file.teams.items[1]); });
        // The difference of the two addresses is the number of the case.
        EXPECT_EQ(restore(), FileCorrupted) << "case " << &damage - damages;
    }
    forge(*saved, [](auto& file) { file.teams.count = 17; });
    EXPECT_EQ(restore(), FileCorrupted);
    forge(*saved, [](auto& file) { file.signature.back() ^= 1; });
    EXPECT_EQ(restore(), FileCorrupted);
    EXPECT_EQ(probe.count("RvUiDestroyTeam"), 0u);

    // The two length fields may be 0 and the restore still succeeds, so it does not rely on them.
    forge(*saved, [](auto& file) { file.signatureLength = file.listLength = 0; });
    EXPECT_EQ(restore(), Success);
}

TEST_F(ConfigFile, APropertyThatCreationWouldRefuseLeavesTheTeamsUntouched)
{
    const auto saved = saveTwoTeams();
    const std::string before = describeTeams();
    const auto table = std::make_unique<PropertyTable>();
    require(tkvt_get_property_table(table.get()));
    uint32_t unknownId = 0;
    // Finds the lowest id that the table does not have, whatever properties it lists.
    while (findRecord(*table, [&](const PropertyTableEntry& entry) { return entry.id == unknownId; }))
        ++unknownId;
    PropertyTableEntry jumbo{};
    require(tkvt_get_property_entry(jumboPacketPropertyId, &jumbo));
    const auto isJumbo = [](const PropertyEntry& entry) { return entry.id == jumboPacketPropertyId; };
    const auto setJumbo = [=](uint32_t value) {
        // The record is used without a check, so the list must contain the jumbo packet property.
        return [=](PropertyList& properties) { findRecord(properties, isJumbo)->value = value; };
    };

    const std::function<void(PropertyList&)> refused[] = {
        [&](PropertyList& properties) { properties.items[0].id = unknownId; },
        setJumbo(jumbo.minimum - 1),
        setJumbo(jumbo.maximum + 1),
    };
    for (const auto& damage : refused) {
        // The damage is in the second team. That the teams are unchanged shows that the whole file
        // is checked before anything is done for the first.
        forge(*saved, [&](auto& file) { damage(file.teams.items[1].properties); });
        EXPECT_EQ(restore(), FileCorrupted) << "case " << &damage - refused;
        EXPECT_EQ(describeTeams(), before);
    }
    EXPECT_EQ(probe.count("RvUiDestroyTeam"), 0u);

    // Creation takes a property that is named twice, and the later value stands.
    forge(*saved, [&](auto& file) {
        PropertyList& properties = file.teams.items[1].properties;
        // Has to come before items[0] is replaced, for afterwards the search would stop at that
        // entry. The list then has the minimum first and the maximum later.
        setJumbo(jumbo.maximum)(properties);
        properties.items[0] = {jumboPacketPropertyId, L"*JumboPacket", jumbo.minimum, 0};
    });
    require(restore());
    const PropertyList restored = teamNamed(L"Second").properties;
    EXPECT_EQ(findRecord(restored, isJumbo)->value, jumbo.maximum);
}

TEST_F(ConfigFile, AnotherMachinesAdaptersAreFoundByKindAndSlot)
{
    const auto saved = saveTwoTeams();
    const std::string before = describeTeams();
    forge(*saved, [](TeamConfigFile& file) {
        TeamRecord& team = file.teams.items[0];
        for (AdapterRecord* adapter : {&team.members.items[0], &team.members.items[1], &team.primary}) {
            // The GUIDs no longer fit any adapter here, but the hardware id and the location still
            // do. The primary gets the same change as the members, so that it still names one of
            // them.
            adapter->guid.Data2 ^= 0xFFFF;
            copyText(adapter->displayName, L"Elsewhere");
        }
    });
    require(restore());
    EXPECT_EQ(describeTeams(), before);
}

TEST_F(ConfigFile, MembersThatAreMissingOrUnfitLeaveTheTeamsUntouched)
{
    const auto saved = saveTwoTeams();
    const auto adapters = std::make_unique<AdaptersList>();
    require(tkvt_get_adapters(adapters.get()));
    AdapterRecord absent = saved->teams.items[1].members.items[0];
    copyText(absent.location, L"PCI bus 99, device 0, function 0");
    // Under its unknown GUID it can only be found by kind and slot, and that leads to an adapter
    // which the first team already uses.
    AdapterRecord twin = saved->teams.items[0].members.items[0];
    twin.guid = unknownGuid;
    AdapterRecord impostor = *findByGuid(*adapters, foreign);
    // The file calls the adapter one of our own. The result shows that the machine's own record
    // decides, not this flag.
    impostor.ownAdapter = true;
    // Makes the driver of the older adapter too old for a team. The reset after the test restores
    // the default version.
    lab::setOlderDriverVersion(L"1.0.0.9");

    const std::pair<AdapterRecord, tkvt_result_t> cases[] = {
        {absent, AdapterNotPresent},
        {twin, AdapterNotPresent},
        {impostor, NoOwnAdapter},
        {*findByGuid(*adapters, cna), CnaMember},
        {*findByGuid(*adapters, older), OlderDriverNotSupported},
    };
    for (const auto& entry : cases) {
        forge(*saved, [&](auto& file) { file.teams.items[1].members.items[0] = entry.first; });
        EXPECT_EQ(restore(), entry.second);
    }
    // Both records change together, so that the primary still names a member and the file passes
    // its check. The error then speaks of the primary, not of the member.
    forge(*saved, [&](auto& file) { file.teams.items[0].primary = file.teams.items[0].members.items[1] = impostor; });
    EXPECT_EQ(restore(), InvalidPrimary);
    EXPECT_EQ(probe.count("RvUiDestroyTeam"), 0u);
}

TEST_F(ConfigFile, ARestoreReportsRestartsAndTheStepThatFailed)
{
    saveTwoTeams();
    const std::string saved = describeTeams();
    for (const char* call : {"RvUiDestroyTeam", "RvUiCreateTeam"}) {
        probe.reset();
        probe.askForReboot(call, 1);
        // A request for a restart is no failure: the restore runs to its end, and the teams are as
        // saved.
        EXPECT_EQ(restore(), RebootRequired) << call;
        EXPECT_EQ(describeTeams(), saved);
    }

    // Each case has the call, its answer, the expected result and the number of teams left. The
    // first four fail before a team is gone. A failure with the virtual adapters leaves the one
    // team just created, and one in creation leaves none. The cases that expect 2 have to come
    // first, because the later ones use up the teams.
    const std::tuple<const char*, HRESULT, tkvt_result_t, uint32_t> failures[] = {
        {"RvUiGetPropertyTable", E_FAIL, PropertyCallFailed, 2},
        {"RvUiGetAllAdapters", E_FAIL, AdaptersListFailed, 2},
        {"Apply", E_FAIL, RestoreFailed, 2},
        {"RvUiDestroyTeam", E_FAIL, RestoreFailed, 2},
        {"RvUiAddVirtuals", E_FAIL, VirtualChangeFailed, 1},
        {"RvUiModifyVirtuals", E_FAIL, VirtualChangeFailed, 1},
        {"RvUiCreateTeam", E_FAIL, CreateTeamFailed, 0},
        {"RvUiCreateTeam", S_OK, RestoreFailed, 0},
    };
    for (const auto& [call, answer, code, teamsLeft] : failures) {
        probe.reset();
        // The last case answers S_OK although no team comes into being, and the restore has to
        // notice that by itself.
        probe.answer(call, answer);
        EXPECT_EQ(restore(), code) << call;
        EXPECT_EQ(currentTeams()->count, teamsLeft) << call;
    }
}

} // namespace
