#include "tests/pages/team_dialogs/team_dialog_fixture.h"

#include "tkvtmfc/teams/resource.h"

#include <filesystem>
#include <fstream>

using namespace testing;

namespace {

ui::Message question(const std::wstring& text)
{
    return {text, MB_ICONQUESTION};
}

ui::Message information(const std::wstring& text)
{
    return {text, MB_ICONINFORMATION};
}

class TeamCommands : public TeamDialogTest {
protected:
    void addToTeam(const lab::PciDevice& adapter, const std::wstring& team) const
    {
        teamsTree().openMenu(freeItem(adapter)).choose(L"Add to Team", team);
    }

    void remove(const ui::Path& item) const { command(item, L"Remove From Team"); }

    /// Bypasses the menu, which would not offer the command.
    static void sendCommand(const ui::Tree& tree, UINT id)
    {
        ui::act(tree.handle(), [window = tree.handle(), id] { SendMessageW(window, WM_COMMAND, id, 0); });
    }
};

TEST_F(TeamCommands, MembersComeAndGoUntilTheTeamGoesWithTheLast)
{
    makeTeam(L"Other", TeamType::Failsafe, {plain[3]});
    makeTeam(L"Uplink", TeamType::Failsafe, {plain[0]});
    openSheet();
    addToTeam(plain[1], L"Uplink");
    EXPECT_EQ(inDriver(L"Uplink").memberCount, 2u);
    remove(memberItem(L"Uplink", plain[0]));
    EXPECT_EQ(inDriver(L"Uplink").memberCount, 1u);
    EXPECT_FALSE(isBound(plain[0]));

    remove(memberItem(L"Uplink", plain[1]));
    EXPECT_EQ(sheet->answer(IDNO), question(L"Deleting this adapter will result into deletion of the team. Proceed? "));
    EXPECT_TRUE(isBound(plain[1]));
    remove(memberItem(L"Uplink", plain[1]));
    sheet->answer(IDYES);
    EXPECT_FALSE(isBound(plain[1]));
    EXPECT_THAT(teamsTree().children({L"Teams"}), ElementsAre(L"Other"));
}

TEST_F(TeamCommands, MemberChangesThatWouldSpoilATeamAreRefused)
{
    makeTeam(L"Trunk", TeamType::Static8023ad, {plain[0], foreign});
    makeTeamWithPrimary(L"Uplink", {plain[1], partition}, FailbackType::AutoSelect);
    openSheet();
    addToTeam(cna, L"Trunk");
    EXPECT_EQ(sheet->answer(), ui::Message{L"This team does not support CNA adapters"});
    addToTeam(siblingPartition, L"Uplink");
    EXPECT_EQ(sheet->answer(), ui::Message{L"NIC Partitions from same physical NIC can not be teamed"});
    remove(memberItem(L"Trunk", plain[0]));
    EXPECT_EQ(sheet->answer(), ui::Message{L"Team with no Tarvik adapters is not allowed."});
    remove(memberItem(L"Uplink", plain[1]));
    EXPECT_EQ(sheet->answer(), ui::Message{L"Removal of the current primary adapter is not permissible."});
    EXPECT_EQ(probe.count("RvUiAddAdapters") + probe.count("RvUiRemoveAdapters"), 0u);
}

TEST_F(TeamCommands, VlansGoUntilTheTeamGoesWithTheLast)
{
    addVlan(makeTeam(L"Uplink", TeamType::Failsafe, {plain[0]}), L"Storage", 20);
    openSheet();
    probe.fail("RvUiRemoveVirtuals", 1);
    remove(vlanItem(L"Uplink", L"Storage"));
    EXPECT_EQ(sheet->answer(), ui::Message{L"Add or remove virtual operation failed"});
    remove(vlanItem(L"Uplink", L"Storage"));
    EXPECT_THAT(lab::virtualAdapters(), SizeIs(1));

    remove(vlanItem(L"Uplink", L"Uplink"));
    EXPECT_EQ(sheet->answer(IDYES),
              question(L"Deleting this virtual will result in deletion of the team. Do you want to proceed? "));
    EXPECT_THAT(lab::virtualAdapters(), IsEmpty());
}

TEST_F(TeamCommands, ReloadBringsBackAMemberOrSaysWhyNot)
{
    makeTeam(L"Uplink", TeamType::Failsafe, {plain[0], plain[1]});
    lab::unbindAdapter(plain[1].guid);
    openSheet();
    command(teamItem(L"Uplink"), L"Reload Team");
    EXPECT_EQ(inDriver(L"Uplink").memberCount, 2u);

    probe.fail("RvUiReloadPhase2", 1);
    command(teamItem(L"Uplink"), L"Reload Team");
    EXPECT_EQ(sheet->answer(), ui::Message{L"Error while enabling or disabling team"});
    probe.askForReboot("RvUiReloadPhase1");
    command(teamItem(L"Uplink"), L"Reload Team");
    EXPECT_EQ(sheet->answer(), rebootWarning);
}

TEST_F(TeamCommands, DeleteAsksFirst)
{
    makeTeam(L"Uplink", TeamType::Failsafe, {plain[0]});
    openSheet();
    command(teamItem(L"Uplink"), L"Delete Team");
    EXPECT_EQ(sheet->answer(IDNO), question(L"This operation cannot be undone. Proceed?"));

    probe.fail("RvUiDestroyTeam", 1);
    command(teamItem(L"Uplink"), L"Delete Team");
    sheet->answer(IDYES);
    EXPECT_EQ(sheet->answer(), ui::Message{L"Error while deleting team"});

    command(teamItem(L"Uplink"), L"Delete Team");
    sheet->answer(IDYES);
    EXPECT_THAT(lab::virtualAdapters(), IsEmpty());
    EXPECT_THAT(teamsTree().children({L"Teams"}), IsEmpty());
    EXPECT_EQ(sheet->stateText(), L"Ready");
}

TEST_F(TeamCommands, EachCommandTestsTheSelectionItself)
{
    const struct {
        UINT id;
        ui::Message message;
        int button = IDOK;
    } cases[] = {
        {ID_DELETE_TEAM, question(L"Invalid team selection. Try again."), IDYES},
        {ID_TEAM_1, {L"Invalid selection. Try again."}},
        {ID_REMOVE_FROM_TEAM, {L"Invalid selection. Try again."}, IDYES},
        {ID_ADD_VLAN, {L"Invalid selection. Try again"}},
        {ID_MODIFY_VLAN, {L"Modify not allowed on this device"}},
        {ID_RELOAD_TEAM, {L"Reload is not allowed on this device"}},
        {ID_MODIFY_TEAM, {L"Invalid selection. Please select valid team."}},
    };
    makeTeam(L"Uplink", TeamType::Failsafe, {plain[0]});
    openSheet();
    teamsTree().select({L"Teams", L"Uplink", L"Physical Adapters"});
    for (const auto& [id, message, button] : cases) {
        sendCommand(teamsTree(), id);
        EXPECT_EQ(sheet->answer(button), message);
    }
    EXPECT_EQ(storedTeams()->count, 1u);
}

TEST_F(TeamCommands, NoCommandRunsInsideAnother)
{
    openSheet();
    const ui::Tree tree = teamsTree();
    const ui::Window dialog = openCreate();
    probe.reset();
    sendCommand(tree, ID_RESTORE_FROM_FILE);
    EXPECT_EQ(sheet->answer(), ui::Message{L"Teaming is busy on other operations."});
    sendCommand(tree, ID_REFRESH);
    EXPECT_THAT(probe.calls(), IsEmpty());
    dialog.control(IDCANCEL).click();

    makeTeam(L"Newcomer", TeamType::Failsafe, {plain[0]});
    command({L"Teams"}, L"Refresh");
    EXPECT_THAT(tree.children({L"Teams"}), ElementsAre(L"Newcomer"));
}

class ConfigurationFile : public TeamDialogTest {
protected:
    ConfigurationFile() { std::filesystem::create_directory(folder); }

    void save(const std::filesystem::path& path) const
    {
        command({L"Teams"}, L"Save To File");
        sheet->dialog(L"Save As").screenshot(L"save_to_file");
        sheet->chooseFile(path);
    }

    ui::Message restore() const
    {
        command({L"Teams"}, L"Restore From File");
        EXPECT_EQ(
            sheet->answer(IDYES),
            question(L"Restoring earlier configuration will destroy current settings. \nDo you want to proceed?"));
        sheet->dialog(L"Open").screenshot(L"restore_from_file");
        sheet->chooseFile(file);
        return sheet->answer();
    }

    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() /
        (UnitTest::GetInstance()->current_test_info()->name() + std::to_string(GetTickCount()));
    const std::filesystem::path file = folder / L"my teams.rvs";
    const ui::Message saved = information(L"Vlan and teaming data stored successfully");
};

TEST_F(ConfigurationFile, SavedTeamsComeBack)
{
    addVlan(makeTeam(L"Uplink", TeamType::Failsafe, {plain[0]}), L"Storage", 20);
    openSheet();
    save(folder / L"my teams");
    EXPECT_EQ(sheet->answer(), saved);
    command(teamItem(L"Uplink"), L"Delete Team");
    sheet->answer(IDYES);
    makeTeam(L"Later", TeamType::Failsafe, {plain[1]});

    command({L"Teams"}, L"Restore From File");
    sheet->answer(IDNO);
    EXPECT_THAT(teamsTree().children({L"Teams"}), ElementsAre(L"Later"));
    EXPECT_EQ(restore(), information(L"Team restoration is complete"));
    EXPECT_THAT(teamsTree().children({L"Teams"}), ElementsAre(L"Uplink"));
    EXPECT_EQ(vlanIdOnCable(L"Uplink", L"Storage"), 20u);

    probe.askForReboot("RvUiDestroyTeam");
    EXPECT_EQ(restore(), information(rebootWarning.text));
    probe.reset();
    probe.fail("RvUiCreateTeam");
    EXPECT_EQ(restore(), ui::Message{L"Restore operation failed. File may not be valid."});
}

TEST_F(ConfigurationFile, AnotherFileIsNeitherRestoredNorOverwrittenUnasked)
{
    const std::string letter = "a letter";
    std::ofstream(file) << letter;
    makeTeam(L"Uplink", TeamType::Failsafe, {plain[0]});
    openSheet();
    EXPECT_EQ(restore(), ui::Message{L"File integrity failed. Restoration from this file is not possible"});
    EXPECT_TRUE(isBound(plain[0]));

    save(file);
    sheet->answer(IDNO);
    sheet->dialog(L"Save As").control(IDCANCEL).click();
    EXPECT_EQ(std::filesystem::file_size(file), letter.size());

    probe.fail("RvUiGetTeamsList", 1);
    save(file);
    sheet->answer(IDYES);
    EXPECT_EQ(sheet->answer(), information(L"Save operation failed. Please select a different file"));

    save(file);
    sheet->answer(IDYES);
    EXPECT_EQ(sheet->answer(), saved);
    EXPECT_GT(std::filesystem::file_size(file), sizeof(TeamsList));
}

} // namespace
