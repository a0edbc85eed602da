// Runs on a machine with more adapters than a team can hold.
#include "tests/pages/team_dialogs/team_dialog_fixture.h"

namespace {

using LargeTeam = TeamDialogTest;

TEST_F(LargeTeam, TheSeventeenthMemberIsRefused)
{
    ASSERT_GT(plain.size(), maxTeamMembers);
    const lab::PciDevice& extra = plain[maxTeamMembers];
    const ui::Message full{L"Maximum possible adapters in a team is reached"};
    openSheet();
    const ui::Window dialog = openCreate({plain.begin(), plain.begin() + maxTeamMembers + 1});
    dialog.screenshot(L"create_many_adapters");
    dialog.control(IDOK).click();
    EXPECT_EQ(sheet->answer(), full);
    EXPECT_EQ(probe.count("RvUiCreateTeam"), 0u);

    dialog.control<ui::List>(IDC_LIST).setChecked(extra.name, false);
    dialog.control(IDOK).click();
    EXPECT_EQ(inDriver(L"Team - 1").memberCount, maxTeamMembers);

    teamsTree().openMenu(freeItem(extra)).choose(L"Add to Team", L"Team - 1");
    EXPECT_EQ(sheet->answer(), full);
}

} // namespace
