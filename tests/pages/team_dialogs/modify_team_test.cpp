#include "tests/pages/team_dialogs/team_dialog_fixture.h"

#include "win32/fixed_text.h"

using namespace testing;

namespace {

class ModifyTeam : public TeamDialogTest {
protected:
    void TearDown() override { lab::enableAdapter(plain[1].guid); }

    ui::Window openModify(const std::wstring& team) const
    {
        command(teamItem(team), L"Modify Team");
        return sheet->dialog(L"Modify Team Properties");
    }

    static void makePassiveTeam(const std::wstring& name, const lab::PciDevice& member)
    {
        makeTeam(name, TeamType::Dynamic8023ad, {member}, [](CreateTeamRequest& request) {
            request.lacpMode = LacpMode::Passive;
            request.distribution = DistributionType::None;
            copyText(request.macText, L"02-00-00-00-00-09");
        });
    }
};

TEST_F(ModifyTeam, AnUntouchedDialogSendsNothing)
{
    makeTeamWithPrimary(L"failsafe", {plain[0], foreign}, FailbackType::PreferredPrimary, 30);
    makeTeam(L"no_primary", TeamType::Failsafe, {partition});
    makeTeam(L"static", TeamType::Static8023ad, {plain[1]});
    makePassiveTeam(L"dynamic", plain[2]);
    makeTeam(L"balanced", TeamType::SwitchIndependent, {plain[3]});
    openSheet();
    for (const std::wstring team : {L"failsafe", L"no_primary", L"static", L"dynamic", L"balanced"}) {
        const ui::Window dialog = openModify(team);
        dialog.screenshot(L"modify_" + team);
        EXPECT_EQ(dialog.control(IDC_MODIFY_STATIC_8023AD).isEnabled(), team != L"no_primary");
        dialog.pressKey(VK_RETURN);
        EXPECT_FALSE(sheet->hasDialog());
        EXPECT_EQ(probe.count("RvUiModifyTeam"), 0u) << team;
    }
}

TEST_F(ModifyTeam, EachChangeAloneIsApplied)
{
    makeTeamWithPrimary(L"Uplink", {plain[0], plain[1]}, FailbackType::PreferredPrimary, 30);
    openSheet();
    const auto after = [&](const std::function<void(const ui::Window&)>& change) {
        const ui::Window dialog = openModify(storedTeams()->items[0].name);
        change(dialog);
        dialog.control(IDC_MODIFY_OK).click();
        return storedTeams()->items[0];
    };
    const auto click = [](int id) { return [id](const ui::Window& dialog) { dialog.control(id).click(); }; };
    const auto type = [](int id, const wchar_t* text) {
        return [=](const ui::Window& dialog) { dialog.control(id).type(text); };
    };
    const auto choose = [](int id, const std::wstring& item) {
        return [=](const ui::Window& dialog) { dialog.control<ui::Combo>(id).choose(item); };
    };

    EXPECT_STREQ(after(type(IDC_MODIFY_NAME, L"Core")).name, L"Core");
    EXPECT_EQ(after(type(IDC_MODIFY_DELAY, L"299")).failbackDelay, 299u);
    EXPECT_EQ(after(click(IDC_MODIFY_MODE_3)).failback, FailbackType::AutoSelect);
    EXPECT_EQ(after(choose(IDC_MODIFY_PRIMARY, plain[1].name)).primary.guid, plain[1].guid);
    EXPECT_EQ(after(click(IDC_MODIFY_DEFAULT_MAC)).macSet, 1u);
    after([](const ui::Window& dialog) { dialog.control<ui::Combo>(IDC_MODIFY_MAC).type(L"02:ab:cd:00:00:07"); });
    EXPECT_THAT(inDriver(L"Core").currentAddress, ElementsAre(0x02, 0xAB, 0xCD, 0, 0, 7));
    EXPECT_EQ(after(click(IDC_MODIFY_DEFAULT_MAC)).macSet, 0u);

    const TeamRecord noPrimary = after(choose(IDC_MODIFY_PRIMARY, L"None"));
    EXPECT_THAT(std::tie(noPrimary.primarySet, noPrimary.failback, noPrimary.failbackDelay),
                FieldsAre(0u, FailbackType::None, 0u));
    EXPECT_EQ(after(click(IDC_MODIFY_DYNAMIC_8023AD)).type, TeamType::Dynamic8023ad);
    EXPECT_TRUE(inDriver(L"Core").members[0].lacp.actorAdminState & LacpState::Activity);
    EXPECT_EQ(after(click(IDC_MODIFY_MODE_2)).distribution, DistributionType::MacAddress);
    EXPECT_EQ(after(click(IDC_MODIFY_PASSIVE_LACP)).lacpMode, LacpMode::Passive);
    EXPECT_FALSE(inDriver(L"Core").members[0].lacp.actorAdminState & LacpState::Activity);
}

TEST_F(ModifyTeam, ComingBackToTheTeamsTypeBringsBackItsModes)
{
    makePassiveTeam(L"Trunk", plain[0]);
    openSheet();
    const ui::Window dialog = openModify(L"Trunk");
    EXPECT_THAT(tabOrder(dialog), ElementsAre(IDC_MODIFY_NAME, IDC_MODIFY_DYNAMIC_8023AD, IDC_MODIFY_PASSIVE_LACP,
                                              IDC_MODIFY_PRIMARY, IDC_MODIFY_MODE_3, IDC_MODIFY_DEFAULT_MAC,
                                              IDC_MODIFY_MAC, IDC_MODIFY_OK, IDC_MODIFY_CANCEL));
    dialog.control(IDC_MODIFY_ACTIVE_LACP).click();
    dialog.control(IDC_MODIFY_SWITCH_INDEPENDENT).click();
    EXPECT_TRUE(dialog.control(IDC_MODIFY_MODE_1).isChecked());
    EXPECT_FALSE(dialog.control(IDC_MODIFY_MODE_3).isEnabled());
    dialog.control(IDC_MODIFY_DYNAMIC_8023AD).click();
    EXPECT_TRUE(dialog.control(IDC_MODIFY_PASSIVE_LACP).isChecked());
    EXPECT_TRUE(dialog.control(IDC_MODIFY_MODE_3).isChecked());

    dialog.control(IDC_MODIFY_NAME).type(L"Never applied");
    dialog.pressKey(VK_ESCAPE);
    EXPECT_THAT(teamsTree().children({L"Teams"}), ElementsAre(L"Trunk"));
}

TEST_F(ModifyTeam, FailbackNeedsAPrimaryAndOnlyFailbackNeedsADelay)
{
    makeTeam(L"Uplink", TeamType::Failsafe, {plain[0]});
    openSheet();
    const ui::Window dialog = openModify(L"Uplink");
    EXPECT_FALSE(dialog.control(IDC_MODIFY_MODE_2).isEnabled());
    dialog.control<ui::Combo>(IDC_MODIFY_PRIMARY).choose(plain[0].name);
    EXPECT_TRUE(dialog.control(IDC_MODIFY_MODE_1).isChecked());
    EXPECT_FALSE(dialog.control(IDC_MODIFY_DELAY).isEnabled());

    dialog.control(IDC_MODIFY_MODE_2).click();
    dialog.control(IDC_MODIFY_DELAY).type(L"300");
    dialog.control(IDC_MODIFY_MODE_1).click();
    dialog.control(IDC_MODIFY_OK).click();
    const TeamRecord team = storedTeam(L"Uplink");
    EXPECT_THAT(std::tie(team.primarySet, team.failback, team.failbackDelay), FieldsAre(1u, FailbackType::None, 0u));
}

TEST_F(ModifyTeam, BadInputIsRefusedOnceAndKept)
{
    const struct {
        int control;
        const wchar_t* text;
        ui::Message message;
    } cases[] = {
        // Each case is caught before the ones above it, whose bad input is still there.
        {IDC_MODIFY_DELAY, L"300", delayRefusal},
        {IDC_MODIFY_DELAY, L"", delayRefusal},
        {IDC_MODIFY_MAC, L"02-00-00-00-00", {L"Incorrect format. MAC Address must have XX-XX-XX-XX-XX-XX format"}},
        {IDC_MODIFY_MAC, L"02-0g-00-00-00-01", {L"Invalid hexadecimal digit 'G' at position 3"}},
        {IDC_MODIFY_MAC, L"ff:ff:ff:ff:ff:ff", {L"Cannot assign broadcast address"}},
        {IDC_MODIFY_MAC, L"000000000000", {L"Invalid MAC Address"}},
        {IDC_MODIFY_MAC, L"01-00-5E-00-00-01", {L"Cannot assign multicast address"}},
        {IDC_MODIFY_PRIMARY, L"Nobody", {L"Only enabled adapter can be selected as preferred primary.\n"}},
        {IDC_MODIFY_NAME, L"", {L"Team name can not be blank\n"}},
    };
    makeTeamWithPrimary(L"Uplink", {plain[0]}, FailbackType::PreferredPrimary);
    openSheet();
    const ui::Window dialog = openModify(L"Uplink");
    dialog.control(IDC_MODIFY_DEFAULT_MAC).click();
    for (const auto& [id, text, message] : cases) {
        if (id == IDC_MODIFY_MAC || id == IDC_MODIFY_PRIMARY)
            dialog.control<ui::Combo>(id).type(text);
        else
            dialog.control(id).type(text);
        dialog.control(IDC_MODIFY_OK).click();
        EXPECT_EQ(sheet->answer(), message);
        EXPECT_EQ(dialog.control(id).text(), text);
        EXPECT_TRUE(dialog.control(id).hasFocus());
    }
    EXPECT_EQ(probe.count("RvUiModifyTeam"), 0u);
}

TEST_F(ModifyTeam, OnlyEnabledAdaptersOfTheMakerCanBePrimary)
{
    makeTeam(L"Uplink", TeamType::Failsafe, {plain[0], plain[1], older, foreign});
    openSheet();
    ui::Window dialog = openModify(L"Uplink");
    dialog.control<ui::Combo>(IDC_MODIFY_PRIMARY).choose(plain[1].name);
    lab::disableAdapter(plain[1].guid);
    dialog.control(IDC_MODIFY_OK).click();
    EXPECT_EQ(sheet->answer(), ui::Message{L"Only enabled adapter can be selected as preferred primary.\n"});
    dialog.control(IDC_MODIFY_CANCEL).click();

    dialog = openModify(L"Uplink");
    EXPECT_THAT(dialog.control<ui::Combo>(IDC_MODIFY_PRIMARY).items(), ElementsAre(L"None", plain[0].name, older.name));
    EXPECT_THAT(dialog.control<ui::Combo>(IDC_MODIFY_MAC).items(),
                UnorderedElementsAre(addressText(plain[0]), addressText(older)));
}

TEST_F(ModifyTeam, WhatTheApiAnswersIsShownAndClosesTheDialog)
{
    makeTeam(L"Uplink", TeamType::Failsafe, {plain[0]});
    makeTeam(L"Taken", TeamType::Failsafe, {plain[1]});
    openSheet();
    const auto rename = [&](const wchar_t* name) {
        const ui::Window dialog = openModify(L"Uplink");
        dialog.control(IDC_MODIFY_NAME).type(name);
        dialog.control(IDC_MODIFY_OK).click();
        return sheet->answer();
    };
    EXPECT_EQ(rename(L"Taken"), ui::Message{L"Error:50010 Team name exists \n"});
    probe.askForReboot("RvUiModifyTeam");
    EXPECT_EQ(rename(L"Core"), rebootWarning);
    EXPECT_THAT(teamsTree().children({L"Teams"}), ElementsAre(L"Core", L"Taken"));
}

} // namespace
