/*
 * Checks the teams tree of the sheet: what stands under each root, the icons, the context menus,
 * and what a refresh changes or keeps. The fixture makes one failsafe team before the sheet opens.
 * The tests change the network with the lab and tkvt functions, either before opening the sheet or
 * followed by refresh, and then read the tree back. A CallProbe counts calls beneath the page or
 * makes them fail, which tells whether a refresh did any work. The last test waits for the page to
 * refresh by itself instead.
 */
#include "lab/netcfg/call_probe.h"
#include "lab/netcfg/network_setup.h"
#include "lab/netcfg/write_lock.h"
#include "tests/pages/teams/team_page_test.h"
#include "tkvtmfc/frame/device_images.h"
#include "tkvtmfc/frame/event_sink.h"
#include "tkvtmfc/teams/resource.h"

using namespace testing;

namespace {

// Follows the outline's two spaces for each level: indented(2, name) puts four spaces before the
// name.
std::wstring indented(int levels, const wchar_t* text)
{
    return std::wstring(2 * levels, L' ') + text;
}

class TeamsTree : public TeamPageTest {
protected:
    // Done in the destructor so that a failed test does not leave its driver version to the next
    // one.
    ~TeamsTree() override { lab::setOlderDriverVersion(lab::defaultOlderDriverVersion); }

    // Opens the menu of the selected item, so something must be selected. The items whose menus
    // are checked below all offer Refresh.
    void refresh() const { teamsTree().openMenu(teamsTree().selection()).choose(L"Refresh"); }
    static void addVlan(const GUID& target, bool onAdapter, uint32_t id, const wchar_t* name)
    {
        // ASSERT_EQ leaves only this helper. A failure is recorded, but the calling test goes on.
        ASSERT_EQ(tkvt_add_vlan(&target, onAdapter, id, name, false), tkvt_result_t::Success);
    }
    static ui::Path member(const lab::PciDevice& adapter)
    {
        return {L"Teams", L"Uplink", L"Physical Adapters", adapter.name};
    }

    const lab::PciDevice older = lab::adaptersOf(lab::CardKind::Older)[0];
    const lab::PciDevice foreign = lab::adaptersOf(lab::CardKind::Foreign)[0];
    // The members are given in the order 1, 0, so that a sorted tree can be told from one that
    // keeps the stored order.
    const TeamRecord uplink = makeTeam(L"Uplink", TeamType::Failsafe, {plain[1], plain[0]});
};

TEST_F(TeamsTree, ShowsTeamsVlansAndFreeAdaptersSortedUnderTheirRoots)
{
    addVlan(uplink.guid, false, 20, L"Backup");
    makeTeam(L"Cluster", TeamType::Dynamic8023ad, {plain[2]});
    addVlan(plain[3].guid, true, 30, L"Guests");
    openSheet();

    EXPECT_THAT(teamsTree().children(), ElementsAre(L"Teams", L"Tarvik Adapters", L"Other Vendor Adapters"));
    // Cluster was made after Uplink and Backup added after the untagged adapter, yet both come
    // first: teams and virtual adapters are sorted by name.
    EXPECT_THAT(teamsTree().outline({L"Teams"}),
                ElementsAre(L"Cluster", L"  Virtual Adapters", L"    Cluster", L"  Physical Adapters",
                            indented(2, plain[2].name), L"Uplink", L"  Virtual Adapters", L"    Backup", L"    Uplink",
                            L"  Physical Adapters", indented(2, plain[0].name), indented(2, plain[1].name)));
    // plain[0] is in a team and so is not listed among the free adapters. Guests hangs below
    // plain[3], on which it was set up directly.
    EXPECT_THAT(teamsTree().outline({L"Tarvik Adapters"}),
                AllOf(Contains(older.name), Contains(L"  Guests"), Not(Contains(plain[0].name))));
    EXPECT_THAT(teamsTree().outline({L"Other Vendor Adapters"}), ElementsAre(foreign.name));

    // With this driver version the older card no longer counts as one of the Tarvik adapters and
    // moves to the other root.
    lab::setOlderDriverVersion(L"1.0.0.9");
    refresh();
    EXPECT_THAT(teamsTree().outline({L"Other Vendor Adapters"}), UnorderedElementsAre(foreign.name, older.name));
}

TEST_F(TeamsTree, IconsTellConnectedUnpluggedDisabledAndUnboundApart)
{
    lab::unbindAdapter(plain[1].guid);
    lab::pullCable(plain[2].guid);
    lab::disableAdapter(plain[3].guid);
    openSheet();

    EXPECT_EQ(teamsTree().image({L"Teams"}), DeviceImage::Folder);
    EXPECT_EQ(teamsTree().image({L"Teams", L"Uplink"}), DeviceImage::Team);
    EXPECT_EQ(teamsTree().image(member(plain[0])), DeviceImage::Connected);
    EXPECT_EQ(teamsTree().image(member(plain[1])), DeviceImage::Unbound);
    EXPECT_EQ(teamsTree().image({L"Tarvik Adapters", plain[2].name}), DeviceImage::Unplugged);
    EXPECT_EQ(teamsTree().image({L"Tarvik Adapters", plain[3].name}), DeviceImage::Disabled);
    teamsTree().select(member(plain[1]));
    sheet->window().screenshot(L"adapter-states");

    lab::CallProbe probe;
    // Without a connection manager no state can be read, so even the connected plain[0] has to
    // change to Disabled rather than keep its earlier icon.
    probe.fail("CreateConnectionManager");
    refresh();
    EXPECT_EQ(teamsTree().image(member(plain[0])), DeviceImage::Disabled) << "a state that cannot be read";
}

TEST_F(TeamsTree, TheMenuOffersWhatSuitsTheItem)
{
    // Only the enabled entries are compared, in their order in the menu.
    const std::pair<ui::Path, ui::Texts> cases[] = {
        {{L"Other Vendor Adapters"}, {L"Create Team", L"Save To File", L"Restore From File", L"Refresh"}},
        {{L"Teams", L"Uplink"}, {L"Delete Team", L"Modify Team", L"Reload Team", L"Add Vlan", L"Refresh"}},
        {{L"Teams", L"Uplink", L"Virtual Adapters"}, {L"Refresh"}},
        {{L"Teams", L"Uplink", L"Virtual Adapters", L"Uplink"}, {L"Remove From Team", L"Modify Vlan", L"Refresh"}},
        {member(plain[0]), {L"Remove From Team", L"Refresh"}},
        {{L"Tarvik Adapters", plain[2].name}, {L"Add to Team", L"Add Vlan", L"Refresh"}},
    };
    openSheet();
    for (const auto& [item, offered] : cases) {
        const ui::Menu menu = teamsTree().openMenu(item);
        EXPECT_EQ(menu.enabledItems(), offered);
        // The menu has to be closed before the next one opens. The selection is checked afterwards
        // because opening a menu also selects its item.
        menu.dismiss();
        EXPECT_EQ(teamsTree().selection(), item);
    }
}

TEST_F(TeamsTree, AddToTeamListsEveryTeamButTheVlanTeams)
{
    // A VLAN set directly on a free adapter must not turn up as a team to choose.
    addVlan(plain[2].guid, true, 30, L"Guests");
    makeTeam(L"R&D", TeamType::SwitchIndependent, {plain[3]});
    openSheet();
    const ui::Menu menu = teamsTree().openMenu({L"Other Vendor Adapters", foreign.name});
    // A single ampersand in a menu marks the access key, so the one in R&D has to be doubled to be
    // shown.
    EXPECT_THAT(menu.enabledItems(L"Add to Team"), ElementsAre(L"Select Team", L"Uplink", L"R&&D"));
}

TEST_F(TeamsTree, TheMenuKeyOpensTheSelectedItemsMenuWhereverTheMouseIs)
{
    openSheet();
    teamsTree().select({L"Teams", L"Uplink"});
    // Parks the cursor in the corner of the screen, so the right menu can come only from the
    // selection.
    SetCursorPos(0, 0);
    teamsTree().pressRealKey(VK_APPS);
    EXPECT_THAT(ui::Menu(teamsTree()).enabledItems(), Contains(L"Delete Team"));
    sheet->window().screenshot(L"context-menu");
}

TEST_F(TeamsTree, ARefreshKeepsTheSelectionOrFallsBackToTheTeamsRoot)
{
    openSheet();
    teamsTree().select(member(plain[1]));
    // Changes the team behind the page. The refresh has to find the same adapter under its new
    // root.
    ASSERT_EQ(tkvt_remove_adapter_from_team(&uplink.guid, &plain[1].guid), tkvt_result_t::Success);
    refresh();
    EXPECT_THAT(teamsTree().selection(), ElementsAre(L"Tarvik Adapters", plain[1].name));

    teamsTree().select({L"Teams", L"Uplink"});
    // Now nothing of the selected path is left, which makes the Teams root the fallback.
    lab::removeAllTeams();
    refresh();
    EXPECT_THAT(teamsTree().selection(), ElementsAre(L"Teams"));
    EXPECT_THAT(dataTree().outline(), IsEmpty());
}

TEST_F(TeamsTree, ARefreshListsTheConnectionsOnceHoweverManyAdaptersItShows)
{
    openSheet();
    // Made after the sheet has opened, so the listing done while opening is not counted.
    const lab::CallProbe probe;
    refresh();
    EXPECT_EQ(probe.count("EnumConnections"), 1);
}

TEST_F(TeamsTree, WhileACommandRunsRefreshesMenusAndEditsAreRefused)
{
    const ui::Window page = openSheet().page();
    const ui::Tree teams = teamsTree();
    // The command stays running for the rest of the test, as nothing here finishes it.
    teams.openMenu({L"Teams"}).choose(L"Create Team");
    const lab::CallProbe probe;

    // Sent straight to the page and not through a menu, so the page's own handler has to refuse.
    // An empty call list shows that it did.
    ui::act(page.handle(), [=] { SendMessageW(page.handle(), WM_REFRESH_PAGE, 0, 0); });
    EXPECT_THAT(probe.calls(), IsEmpty());

    // Windows passes -1 in place of a position when the menu was asked for from the keyboard.
    constexpr LPARAM fromKeyboard = -1;
    ui::act(page.handle(), [=] { SendMessageW(teams.handle(), WM_CONTEXTMENU, 0, fromKeyboard); });
    ASSERT_FALSE(ui::Menu::isOpen());

    // A tree view reports a double click to its parent by WM_NOTIFY, so this has the effect of a
    // double click in the data tree.
    ui::act(page.handle(), [=, rows = dataTree()] {
        NMHDR doubleClick{rows.handle(), IDC_TREE_TEAM_DATA, NM_DBLCLK};
        SendMessageW(page.handle(), WM_NOTIFY, IDC_TREE_TEAM_DATA, reinterpret_cast<LPARAM>(&doubleClick));
    });
    // Only the edit is answered with a message; the refresh and the menu are refused silently.
    EXPECT_EQ(sheet->answer(), ui::Message{L"Teaming is busy on other operations."});
}

TEST_F(TeamsTree, AFailedRefreshSaysWhyAndLeavesTheRoots)
{
    openSheet();
    {
        // The lock is held to the end of this block only, so that the refreshes after it can
        // succeed.
        const lab::WriteLock other(L"Somebody");
        refresh();
        sheet->window().screenshot(L"lock-not-available");
        EXPECT_EQ(sheet->answer(),
                  (ui::Message{L"Network configuration lock is not available. Close any other application using "
                               L"network configuration lock and refresh teams and adapters\n",
                               MB_ICONHAND, L"TKZORV"}));
    }
    // Three rows are the three roots, with nothing below them.
    EXPECT_THAT(teamsTree().outline(), SizeIs(3));
    EXPECT_EQ(sheet->stateText(), L"Ready");

    lab::CallProbe probe;
    probe.fail("RvUiGetAdaptersList", 1);
    teamsTree().openMenu({L"Teams"}).choose(L"Refresh");
    EXPECT_EQ(sheet->answer().text,
              tkvt_error_text(tkvt_result_t::AdaptersListFailed) + std::wstring(L". Please try again\n"));

    // The failure was asked for one call, so this refresh succeeds with the probe still in place
    // and brings the team back.
    teamsTree().openMenu({L"Teams"}).choose(L"Refresh");
    EXPECT_THAT(teamsTree().children({L"Teams"}), ElementsAre(L"Uplink"));
}

TEST_F(TeamsTree, APulledCableRefreshesThePageByItself)
{
    lab::setWmiAvailable(true);
    openSheet();
    // The cable may be pulled only after the page has subscribed, or its event would go unheard.
    ASSERT_TRUE(ui::eventually([] { return lab::wmiSubscriptions() == 1; }));
    teamsTree().select(member(plain[0]));

    lab::pullCable(plain[0].guid);
    EXPECT_TRUE(ui::eventually([&] { return teamsTree().image(member(plain[0])) == DeviceImage::Unplugged; }));
    EXPECT_THAT(dataTree().children({L"Status"}), Contains(L"Link Status: Disconnected"));

    sheet->showPage(L"General");
    // Plugged in while another page is shown. On return the icon must be right at once, without a
    // wait, and the selection kept.
    lab::plugCable(plain[0].guid);
    sheet->showPage(L"Team Management");
    EXPECT_EQ(teamsTree().image(member(plain[0])), DeviceImage::Connected);
    EXPECT_EQ(teamsTree().selection(), member(plain[0]));
}

} // namespace
