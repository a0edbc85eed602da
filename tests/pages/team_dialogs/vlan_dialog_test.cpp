#include "tests/pages/team_dialogs/team_dialog_fixture.h"

using namespace testing;

namespace {

class VlanDialog : public TeamDialogTest {
protected:
    ui::Window open(const ui::Path& item, const std::wstring& label) const
    {
        command(item, label);
        return sheet->dialog(L"Configure Vlan");
    }

    static void enter(const ui::Window& dialog, const std::wstring& name, int kind, const std::wstring& id)
    {
        dialog.control(kind).click();
        dialog.control(IDC_VLAN_NAME).type(name);
        dialog.control(IDC_VLAN_ID).type(id);
        dialog.pressKey(VK_RETURN);
    }

    /// Its untagged virtual adapter has the team's name.
    const TeamRecord team = makeTeam(L"Uplink", TeamType::Failsafe, {plain[0]});
};

TEST_F(VlanDialog, AddedAndModifiedVlansTagTheirFrames)
{
    openSheet();
    ui::Window dialog = open(teamItem(L"Uplink"), L"Add Vlan");
    dialog.screenshot(L"vlan_add");
    EXPECT_THAT(tabOrder(dialog), ElementsAre(IDC_VLAN_NAME, IDC_VLAN_ID, IDC_VLAN_TAGGED, IDOK, IDCANCEL));
    EXPECT_FALSE(dialog.control(IDC_VLAN_UNTAGGED).isEnabled());
    enter(dialog, L"", IDC_VLAN_TAGGED, L"4094");
    EXPECT_EQ(vlanIdOnCable(L"Uplink", L"Vlan4094"), 4094u);

    dialog = open(vlanItem(L"Uplink", L"Vlan4094"), L"Modify Vlan");
    dialog.screenshot(L"vlan_modify_tagged");
    EXPECT_FALSE(dialog.control(IDC_VLAN_UNTAGGED).isEnabled());
    dialog.control(IDOK).click();
    EXPECT_EQ(probe.count("RvUiModifyVirtuals"), 0u);

    dialog = open(vlanItem(L"Uplink", L"Uplink"), L"Modify Vlan");
    dialog.screenshot(L"vlan_modify_untagged");
    EXPECT_TRUE(dialog.control(IDC_VLAN_UNTAGGED).isChecked());
    enter(dialog, L"Storage", IDC_VLAN_TAGGED, L"20");
    EXPECT_EQ(vlanIdOnCable(L"Uplink", L"Storage"), 20u);

    dialog = open(teamItem(L"Uplink"), L"Add Vlan");
    EXPECT_TRUE(dialog.control(IDC_VLAN_UNTAGGED).isChecked());
    enter(dialog, L"Native", IDC_VLAN_UNTAGGED, L"0");
    EXPECT_EQ(vlanIdOnCable(L"Uplink", L"Native"), 0u);
    EXPECT_THAT(teamsTree().children({L"Teams", L"Uplink", L"Virtual Adapters"}),
                ElementsAre(L"Native", L"Storage", L"Vlan4094"));
}

TEST_F(VlanDialog, ALoneAdapterGetsATaggedVlanTeam)
{
    openSheet();
    const ui::Window dialog = open(freeItem(plain[1]), L"Add Vlan");
    EXPECT_FALSE(dialog.control(IDC_VLAN_UNTAGGED).isEnabled());
    enter(dialog, L"Guests", IDC_VLAN_TAGGED, L"7");
    EXPECT_THAT(teamsTree().children(freeItem(plain[1])), ElementsAre(L"Guests"));
    EXPECT_EQ(vlanIdOnCable(plain[1].name, L"Guests"), 7u);

    command(freeItem(plain[1]), L"Modify Team");
    EXPECT_EQ(sheet->answer(), ui::Message{L"It is not possible to modify a team of type 'vlan'"});
}

TEST_F(VlanDialog, ABadIdIsRefusedAndKept)
{
    const struct {
        int kind;
        const wchar_t* id;
        const wchar_t* message;
    } cases[] = {
        {IDC_VLAN_TAGGED, L"", L"Please enter a valid vlan id."},
        {IDC_VLAN_TAGGED, L"4095", L"Invalid VLAN Id. VLAN Id must be less than 4094."},
        {IDC_VLAN_TAGGED, L"4294967297", L"Invalid VLAN Id. VLAN Id must be less than 4094."},
        {IDC_VLAN_TAGGED, L"0", L"VLAN Id 0 is not allowed for a tagged adapter "},
        {IDC_VLAN_UNTAGGED, L"5", L"A non-zero VLAN Id is not allowed for an untagged adapter "},
    };
    openSheet();
    const ui::Window dialog = open(vlanItem(L"Uplink", L"Uplink"), L"Modify Vlan");
    for (const auto& [kind, id, message] : cases) {
        enter(dialog, L"Renamed", kind, id);
        EXPECT_EQ(sheet->answer(), ui::Message{message});
        EXPECT_EQ(dialog.control(IDC_VLAN_ID).text(), id);
    }
    dialog.pressKey(VK_ESCAPE);
    EXPECT_FALSE(sheet->hasDialog());
    EXPECT_EQ(probe.count("RvUiModifyVirtuals"), 0u);
}

TEST_F(VlanDialog, WhatTheApiRefusesIsShownWithItsCode)
{
    addVlan(team, L"Storage", 20);
    openSheet();
    enter(open(teamItem(L"Uplink"), L"Add Vlan"), L"Again", IDC_VLAN_TAGGED, L"20");
    EXPECT_EQ(sheet->answer(), ui::Message{L"Error: 50024 - VLAN id provided is already present"});
    enter(open(vlanItem(L"Uplink", L"Storage"), L"Modify Vlan"), L"Uplink", IDC_VLAN_TAGGED, L"20");
    EXPECT_EQ(sheet->answer(), ui::Message{L"Error: 50025 - VLAN name provided is already present"});
    EXPECT_FALSE(sheet->hasDialog());
}

} // namespace
