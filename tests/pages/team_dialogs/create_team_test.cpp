#include "tests/pages/team_dialogs/team_dialog_fixture.h"

#include "lab/netcfg/network_setup.h"

using namespace testing;

namespace {

class CreateTeam : public TeamDialogTest {
protected:
    void TearDown() override { lab::setOlderDriverVersion(lab::defaultOlderDriverVersion); }
};

TEST_F(CreateTeam, AFailsafeTeamRunsWithItsPrimaryAndAddress)
{
    openSheet();
    const ui::Window dialog = openCreate();
    dialog.screenshot(L"create_start");
    EXPECT_THAT(dialog.control(IDC_CREATE_DESCRIPTION).text(), StartsWith(L"Create Team "));
    EXPECT_FALSE(dialog.control(IDOK).isEnabled());

    for (const lab::PciDevice& member : {plain[0], plain[1], foreign})
        dialog.control<ui::List>(IDC_LIST).setChecked(member.name, true);
    const auto primary = dialog.control<ui::Combo>(IDC_CREATE_PRIMARY);
    EXPECT_THAT(primary.items(), ElementsAre(L"None", plain[0].name, plain[1].name));
    EXPECT_FALSE(dialog.control(IDC_CREATE_MODE_2).isEnabled());
    primary.choose(plain[1].name);
    dialog.control(IDC_CREATE_MODE_2).click();
    dialog.control(IDC_CREATE_DELAY).type(L"299");

    dialog.control(IDC_CREATE_DEFAULT_MAC).click();
    const auto mac = dialog.control<ui::Combo>(IDC_CREATE_MAC);
    EXPECT_THAT(mac.items(), ElementsAre(addressText(plain[0]), addressText(plain[1]), addressText(foreign)));
    EXPECT_EQ(mac.text(), addressText(plain[1]));
    mac.type(L"02:ab:cd:00:00:07");
    dialog.control(IDC_CREATE_NAME).type(L"Uplink");
    EXPECT_THAT(tabOrder(dialog), ElementsAre(IDC_CREATE_NAME, IDC_CREATE_FAILSAFE, IDC_LIST, IDC_CREATE_PRIMARY,
                                              IDC_CREATE_MODE_2, IDC_CREATE_DELAY, IDC_CREATE_DEFAULT_MAC,
                                              IDC_CREATE_MAC, IDC_CREATE_ADVANCED, IDOK, IDCANCEL));
    dialog.screenshot(L"create_failsafe");
    dialog.pressKey(VK_RETURN);

    EXPECT_FALSE(sheet->hasDialog());
    EXPECT_THAT(teamsTree().children({L"Teams"}), ElementsAre(L"Uplink"));
    const TeamRecord team = storedTeam(L"Uplink");
    EXPECT_EQ(team.failback, FailbackType::PreferredPrimary);
    EXPECT_EQ(team.failbackDelay, 299u);
    EXPECT_EQ(team.primary.guid, plain[1].guid);
    const TeamInfoReply running = inDriver(L"Uplink");
    EXPECT_EQ(running.memberCount, 3u);
    EXPECT_THAT(running.currentAddress, ElementsAre(0x02, 0xAB, 0xCD, 0, 0, 7));
    ASSERT_LT(running.preferredPrimaryIndex, maxTeamMembers);
    EXPECT_EQ(running.members[running.preferredPrimaryIndex].permanentAddress, plain[1].permanentAddress);
}

TEST_F(CreateTeam, EachTypeOffersItsOwnModes)
{
    const struct {
        std::vector<int> clicks;
        const wchar_t* caption;
        const wchar_t* description;
        TeamType type;
        FailbackType failback;
        DistributionType distribution;
        LacpMode lacpMode;
    } cases[] = {
        {{IDC_CREATE_FAILSAFE},
         L"Failback Type",
         L"Failover Team",
         TeamType::Failsafe,
         FailbackType::None,
         DistributionType::NotApplicable,
         LacpMode::Active},
        {{IDC_CREATE_STATIC_8023AD, IDC_CREATE_MODE_3},
         L"TX Load Balancing",
         L"Link Aggregation Team",
         TeamType::Static8023ad,
         FailbackType::NotApplicable,
         DistributionType::None,
         LacpMode::Active},
        {{IDC_CREATE_DYNAMIC_8023AD, IDC_CREATE_MODE_2, IDC_CREATE_PASSIVE_LACP},
         L"TX Load Balancing",
         L"Link Aggregation Team",
         TeamType::Dynamic8023ad,
         FailbackType::NotApplicable,
         DistributionType::MacAddress,
         LacpMode::Passive},
        {{IDC_CREATE_STATIC_8023AD, IDC_CREATE_MODE_2, IDC_CREATE_SWITCH_INDEPENDENT},
         L"Distribution Type",
         L"Switch Independent Load Balancing Team",
         TeamType::SwitchIndependent,
         FailbackType::NotApplicable,
         DistributionType::AutoSelect,
         LacpMode::Active},
    };
    openSheet();
    for (size_t made = 0; const auto& expected : cases) {
        const ui::Window dialog = openCreate({plain[made]});
        const std::wstring name = L"Team - " + std::to_wstring(++made);
        SCOPED_TRACE(made);
        dialog.control(IDC_CREATE_NAME).type(L"Replaced with the type");
        for (const int button : expected.clicks)
            dialog.control(button).click();
        dialog.screenshot(L"create_type_" + std::to_wstring(static_cast<int>(expected.type)));
        EXPECT_EQ(dialog.control(IDC_CREATE_MODE_GROUP).text(), expected.caption);
        EXPECT_THAT(dialog.control(IDC_CREATE_DESCRIPTION).text(), StartsWith(expected.description));
        EXPECT_EQ(dialog.control(IDC_CREATE_MODE_3).isEnabled(), is8023ad(expected.type));
        EXPECT_EQ(dialog.control(IDC_CREATE_PASSIVE_LACP).isEnabled(), expected.type == TeamType::Dynamic8023ad);
        EXPECT_FALSE(dialog.control(IDC_CREATE_DELAY).isEnabled());
        dialog.control(IDOK).click();

        const TeamRecord team = storedTeam(name);
        EXPECT_THAT(std::tie(team.type, team.failback, team.distribution, team.lacpMode),
                    FieldsAre(expected.type, expected.failback, expected.distribution, expected.lacpMode));
        EXPECT_EQ(inDriver(name).memberCount, 1u);
        EXPECT_EQ(inDriver(name).members[0].lacpActive != 0, is8023ad(expected.type));
    }
}

TEST_F(CreateTeam, BadInputIsRefusedAndKept)
{
    const struct {
        int control;
        const wchar_t* bad;
        const wchar_t* good;
        ui::Message message;
    } cases[] = {
        {IDC_CREATE_NAME, L"", L"taken", {L"Team name field cannot be empty"}},
        {IDC_CREATE_NAME,
         L"Taken",
         L"taken",
         {L"Please Give New Team Name...Team With The Same Name Already Exists!!", 0, L"Create Team"}},
        {IDC_CREATE_DELAY, L"", L"0", delayRefusal},
        {IDC_CREATE_DELAY, L"300", L"0", delayRefusal},
        {IDC_CREATE_DELAY, L"4294967297", L"0", delayRefusal},
    };
    makeTeam(L"Taken", TeamType::Failsafe, {plain[3]});
    openSheet();
    const ui::Window dialog = openCreate({foreign});
    dialog.control(IDOK).click();
    EXPECT_EQ(sheet->answer(), ui::Message{L"Please select at least one enabled Tarvik Adapter."});

    dialog.control<ui::List>(IDC_LIST).setChecked(plain[0].name, true);
    dialog.control<ui::Combo>(IDC_CREATE_PRIMARY).choose(plain[0].name);
    for (const auto& [control, bad, good, message] : cases) {
        dialog.control(control).type(bad);
        dialog.control(IDOK).click();
        EXPECT_EQ(sheet->answer(), message);
        EXPECT_EQ(dialog.control(control).text(), bad);
        dialog.control(control).type(good);
    }

    // An address that was typed does not count once the default is asked for again.
    dialog.control(IDC_CREATE_DEFAULT_MAC).click();
    dialog.control<ui::Combo>(IDC_CREATE_MAC).type(L"nonsense");
    dialog.control(IDC_CREATE_DEFAULT_MAC).click();
    dialog.control(IDOK).click();
    EXPECT_EQ(storedTeam(L"taken").macSet, 0u);
    EXPECT_EQ(storedTeam(L"taken").failback, FailbackType::AutoSelect);
}

TEST_F(CreateTeam, AdaptersThatCannotJoinDoNotStayChecked)
{
    openSheet();
    const ui::Window dialog = openCreate({partition, cna});
    const auto list = dialog.control<ui::List>(IDC_LIST);
    dialog.control(IDC_CREATE_DYNAMIC_8023AD).click();
    EXPECT_FALSE(list.isChecked(partition.name) || list.isChecked(cna.name));

    const std::pair<lab::PciDevice, const wchar_t*> cases[] = {
        {partition, L"LACP team type is not supported for NIC partitions"},
        {cna, L"LACP team type is not supported for CNA."},
        {older, L"Teaming is not supported for this adapter."},
    };
    lab::setOlderDriverVersion(L"1.0.0.9");
    for (const auto& [adapter, text] : cases) {
        list.setChecked(adapter.name, true);
        EXPECT_EQ(sheet->answer(), ui::Message{text});
        EXPECT_FALSE(list.isChecked(adapter.name));
    }
    EXPECT_FALSE(dialog.control(IDOK).isEnabled());
    dialog.pressKey(VK_RETURN);
    EXPECT_EQ(sheet->dialog(L"Create Team").handle(), dialog.handle());
    dialog.pressKey(VK_ESCAPE);
    EXPECT_FALSE(sheet->hasDialog());
}

TEST_F(CreateTeam, WhatTheApiAnswersIsShownAndClosesTheDialog)
{
    openSheet();
    openCreate({partition, siblingPartition}).control(IDOK).click();
    EXPECT_EQ(sheet->answer(), ui::Message{L"NIC partitions from same physical NIC can not be teamed"});

    probe.fail("RvUiCreateTeam", 1);
    openCreate({plain[0]}).control(IDOK).click();
    EXPECT_EQ(sheet->answer(), ui::Message{L"Error while creating team"});

    probe.askForReboot("RvUiCreateTeam");
    openCreate({plain[0]}).control(IDOK).click();
    EXPECT_EQ(sheet->answer(), rebootWarning);
    EXPECT_THAT(teamsTree().children({L"Teams"}), ElementsAre(L"Team - 1"));
}

} // namespace
