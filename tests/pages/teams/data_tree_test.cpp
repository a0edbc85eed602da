/*
 * Opens the property sheet, selects items in the teams tree and checks the rows that the data tree
 * then shows under Information, Status and Properties. The tests set up teams, cables and adapters
 * through makeTeam and the lab functions, then select an item with show and compare the text of
 * the rows. A selection reads the state once, so a test that has to wait for the driver uses
 * expectEventually, which selects again on each try. TeamProperty adds editing through the dialog
 * and compares the stored properties before and after it.
 */
#include "lab/netcfg/call_probe.h"
#include "lab/netcfg/team_store.h"
#include "tests/pages/teams/team_page_test.h"
#include "tkvtapi/mac_text.h"
#include "tkvtmfc/frame/device_images.h"
#include "tkvtmfc/team_dialogs/resource.h"
#include "tkvtmfc/teams/resource.h"

#include <map>

using namespace testing;
using namespace std::string_literals;

namespace {

std::wstring ipAddressRow(const GUID& adapter)
{
    // The address is widened character by character, which is right only for plain ASCII text such
    // as an address.
    const std::string address = lab::ipAddressOf(adapter);
    return L"IP Address: " + std::wstring(address.begin(), address.end());
}

std::wstring addressOf(const lab::PciDevice& adapter)
{
    return macToText(adapter.permanentAddress, L"-");
}

class DataTree : public TeamPageTest {
protected:
    /// Selects the item anew, which reads its state again.
    void show(const ui::Path& item) const
    {
        // Going through the root first makes the second selection a real change, even when the
        // item was already the selected one.
        teamsTree().select({L"Teams"});
        teamsTree().select(item);
    }
    ui::Texts information() const { return dataTree().outline({L"Information"}); }
    ui::Texts status() const { return dataTree().outline({L"Status"}); }
    std::wstring caption() const { return sheet->page().control(IDC_GROUP_TEAM_DATA).text(); }

    // Waits until the rows satisfy the matcher. Each try goes through show, because looking at the
    // same rows again would not read the state anew.
    void expectEventually(const ui::Path& item, const ui::Path& rows, const Matcher<const ui::Texts&>& matcher) const
    {
        ui::eventually([&] {
            show(item);
            return matcher.Matches(dataTree().outline(rows));
        });
        // The result of the wait is not used. Matching once more on the last rows makes a timeout
        // fail with the rows that were actually there.
        EXPECT_THAT(dataTree().outline(rows), matcher);
    }

    const ui::Path team{L"Teams", L"Uplink"};
    // Exists only while plain[0] is a member of a team named Uplink, so a test has to make that
    // team before it selects this.
    const ui::Path firstMember{L"Teams", L"Uplink", L"Physical Adapters", plain[0].name};
};

// plain[1] is the primary, so it is active while both links are up. The first pull moves the team
// to plain[0], and the second leaves no member with a link.
TEST_F(DataTree, AFailsafeTeamShowsItsActiveMemberBeforeAndAfterAFailover)
{
    makeTeam(L"Uplink", TeamType::Failsafe, {plain[0], plain[1]}, [&](CreateTeamRequest& request) {
        request.primary = plain[1].guid;
        request.failback = FailbackType::PreferredPrimary;
        request.failbackDelay = 1;
    });
    openSheet();
    expectEventually(team, {L"Information"},
                     ElementsAre(L"Name: Uplink", L"Type : Failsafe", L"Fail back : Preferred Primary",
                                 L"Failback Delay: 1 Sec", L"Active Adapter: "s + plain[1].name, L"Link Speed: 10 Gbps",
                                 L"Primary Adapter: "s + plain[1].name,
                                 L"MAC Address: " + macToText(lab::virtualAdapters().at(0).address, L"-")));
    // Needs no wait of its own: the last show in expectEventually has filled the Status rows along
    // with the Information rows.
    EXPECT_THAT(status(), ElementsAre(L"Virtual Adapter Count: 1", L"Number of Adapters: 2", L"  "s + plain[0].name,
                                      L"  "s + plain[1].name, L"Link State: Connected"));
    EXPECT_EQ(caption(), L"Team Data");

    lab::pullCable(plain[1].guid);
    expectEventually(team, {L"Information"}, Contains(L"Active Adapter: "s + plain[0].name));
    lab::pullCable(plain[0].guid);
    expectEventually(team, {L"Status"}, Contains(L"Link State: Disconnected"));
}

TEST_F(DataTree, EachTeamTypeShowsItsOwnModes)
{
    makeTeam(L"Static", TeamType::Static8023ad, {plain[0]},
             [](CreateTeamRequest& request) { request.distribution = DistributionType::None; });
    makeTeam(L"Dynamic", TeamType::Dynamic8023ad, {plain[1]},
             [](CreateTeamRequest& request) { request.lacpMode = LacpMode::Passive; });
    makeTeam(L"Balanced", TeamType::SwitchIndependent, {plain[2]},
             [](CreateTeamRequest& request) { request.distribution = DistributionType::MacAddress; });
    // Lists only the rows between the name and the last two. The dynamic team is made without
    // setting a distribution and is expected to show Auto Select.
    const std::pair<const wchar_t*, ui::Texts> cases[] = {
        {L"Static", {L"Type : 802.3ad Static", L"TX Load Balancing : None"}},
        {L"Dynamic", {L"Type : 802.3ad Dynamic", L"TX Load Balancing : Auto Select", L"LACP Mode : Passive"}},
        {L"Balanced", {L"Type : Switch Independent Load Balancing", L"Load Balancing : MAC Address Based"}},
    };
    openSheet();
    for (const auto& [name, modes] : cases) {
        show({L"Teams", name});
        const ui::Texts rows = information();
        // An ASSERT, because the iterators below need at least three rows. The dynamic team has
        // three modes and so six rows, of which those at index 1 to 3 are compared.
        ASSERT_THAT(rows, SizeIs(modes.size() + 3)) << "the name before them, speed and address after them";
        EXPECT_EQ(ui::Texts(rows.begin() + 1, rows.end() - 2), modes);
    }
    // A static team runs no LACP, so its member must not show any row about it.
    show({L"Teams", L"Static", L"Physical Adapters", plain[0].name});
    EXPECT_THAT(status(), Not(Contains(StartsWith(L"LACP"))));
}

TEST_F(DataTree, ADynamicTeamShowsWhatLacpHasNegotiated)
{
    makeTeam(L"Uplink", TeamType::Dynamic8023ad, {plain[0], plain[1]});
    openSheet();
    // Both members have to join the same group: one aggregation group with two ports, and one
    // Local Port row for each of them.
    expectEventually(team, {L"Status"},
                     AllOf(IsSupersetOf({L"Link Aggregation Groups: 1", L"  Number of Ports : 2"}),
                           Contains(StartsWith(L"    Local Port # ")).Times(2)));
    // Negotiation takes time, so each side is waited for. Further state flags beside these four
    // are allowed.
    for (const wchar_t* side : {L"LACP Actor Info ", L"LACP Partner Info "}) {
        expectEventually(firstMember, {L"Status", side, L"Operational port state"},
                         IsSupersetOf({L"Aggregation", L"Sync", L"Collecting", L"Distributing"}));
    }
    EXPECT_THAT(dataTree().children({L"Status", L"LACP Actor Info "}), Contains(L"Lacp enabled : Yes"));
    // The partner's address is the last row. All zeros would mean that no partner has been heard
    // yet.
    EXPECT_THAT(dataTree().children({L"Status", L"LACP Partner Info "}).back(),
                AllOf(StartsWith(L"Partner's address: "), Not(EndsWith(L"000000000000"))));
    dataTree().select({L"Status", L"LACP Actor Info ", L"Operational port state", L"Distributing"});
    sheet->window().screenshot(L"lacp-member");
}

TEST_F(DataTree, AnAdapterShowsOnlyWhatItsDeviceAnswers)
{
    const lab::PciDevice foreign = lab::adaptersOf(lab::CardKind::Foreign)[0];
    lab::disableAdapter(plain[1].guid);
    openSheet();

    show({L"Tarvik Adapters", plain[0].name});
    EXPECT_EQ(caption(), L"Adapter Data");
    EXPECT_THAT(information(), ElementsAre(plain[0].name, L"PCI Gen 2 (5.0 GT/s)", L"PCI Lanes: 8 ",
                                           L"MAC Address: " + addressOf(plain[0]), ipAddressRow(plain[0].guid),
                                           L"Location : "s + plain[0].location));
    // The byte counters go on changing, so only the start of their rows is compared.
    EXPECT_THAT(status(), ElementsAre(L"Link Status: Connected", L"Link Speed: 10 Gbps", L"Link duplex : Full",
                                      StartsWith(L"Bytes Sent: "), StartsWith(L"Bytes Received: ")));
    EXPECT_THAT(dataTree().children({L"Properties"}), Contains(L"Jumbo Packet : 1514"));

    show({L"Other Vendor Adapters", foreign.name});
    // The outline of the whole tree indents the rows below each heading, hence the two spaces
    // before Link Speed.
    EXPECT_THAT(dataTree().outline(), AllOf(Contains(L"  Link Speed: 1 Gbps"), Not(Contains(HasSubstr(L"PCI Gen"))),
                                            Not(Contains(HasSubstr(L"duplex")))));

    show({L"Tarvik Adapters", plain[1].name});
    // A disabled adapter answers nothing, which leaves its name as the only row.
    EXPECT_THAT(information(), ElementsAre(plain[1].name));
    EXPECT_THAT(status(), IsEmpty());
}

TEST_F(DataTree, AMemberShowsItsJoinStatusAndCounters)
{
    // The GUID of the untagged virtual adapter. Frames sent there can leave only through plain[0],
    // the one member.
    const GUID untagged = makeTeam(L"Uplink", TeamType::Failsafe, {plain[0]}).virtuals.items[0].guid;
    // Turned on again in the last line, so the checks in between must not return early, as an
    // ASSERT would.
    lab::setTrickle(false);
    openSheet();
    // Selects the member anew and reads the number after the equals sign: "Packets Sent = 120"
    // leaves " 120", and stoull skips the space. A missing row counts as 0.
    const auto packetsSent = [&] {
        show(firstMember);
        const ui::Texts rows = status();
        const auto row = std::ranges::find_if(rows, [](auto& text) { return text.starts_with(L"Packets Sent = "); });
        return row == rows.end() ? 0 : std::stoull(row->substr(row->find(L'=') + 1));
    };

    const auto before = packetsSent();
    lab::sendFrames(untagged, 50);
    // At least 50 more and not exactly 50, since other frames may be counted too.
    EXPECT_GE(packetsSent(), before + 50);
    EXPECT_THAT(information(), AllOf(Contains(L"Team : Uplink"), Not(Contains(StartsWith(L"IP Address")))));
    // The s suffix gives both elements the type std::wstring, without which the type of the braced
    // list could not be deduced.
    EXPECT_THAT(status(),
                IsSupersetOf({L"Bind Status: Adapter is operational"s, L"Permanent address: " + addressOf(plain[0])}));
    sheet->window().screenshot(L"member");
    lab::setTrickle(true);
}

TEST_F(DataTree, AMemberThatTheDriverDoesNotHaveIsNotCalledOperational)
{
    const TeamRecord uplink = makeTeam(L"Uplink", TeamType::Failsafe, {plain[0], plain[1]});
    // The store still lists plain[0] as a member, but the driver no longer has it. The link row
    // stays, and the bind row must be absent rather than claim success.
    lab::unbindAdapter(plain[0].guid);
    openSheet();
    show(firstMember);
    EXPECT_THAT(status(), AllOf(Contains(L"Link Status: Connected"), Not(Contains(StartsWith(L"Bind Status")))));

    // This was the team's only virtual adapter. From here on the team shows just what its record
    // holds, without an active adapter, speed or address.
    lab::removeVirtualAdapter(uplink.virtuals.items[0].guid);
    show(firstMember);
    EXPECT_EQ(status().back(), L"Bind Status: All teamed adapters failed to bound or all virtuals are disabled");
    show(team);
    EXPECT_THAT(information(),
                ElementsAre(L"Name: Uplink", L"Type : Failsafe", L"Fail back : None", L"Failback Delay: 0 Sec"));
    EXPECT_THAT(status(), IsEmpty());
}

TEST_F(DataTree, AVlanShowsItsTagAndLink)
{
    const GUID uplink = makeTeam(L"Uplink", TeamType::Failsafe, {plain[0]}).guid;
    // The percent sign has to reach the tree unchanged; a name used as a format string would lose
    // it.
    ASSERT_EQ(tkvt_add_vlan(&uplink, false, 20, L"100% Backup", false), tkvt_result_t::Success);
    openSheet();
    show({L"Teams", L"Uplink", L"Virtual Adapters", L"100% Backup"});

    EXPECT_EQ(caption(), L"Virtual Data");
    EXPECT_THAT(dataTree().children({L"Properties"}), IsEmpty());
    // The VLAN was added after the untagged virtual adapter, so it is the second item of the
    // stored team.
    EXPECT_THAT(information(), ElementsAre(L"100% Backup", L"Team : Uplink", L"Id: 20", L"Type: Tagged",
                                           ipAddressRow(storedTeam(L"Uplink").virtuals.items[1].guid)));
    EXPECT_THAT(status(), ElementsAre(L"Link Status: Connected", L"Link Speed: 10 Gbps", StartsWith(L"Bytes Sent: "),
                                      StartsWith(L"Bytes Received: ")));
    sheet->window().screenshot(L"vlan");
}

// The constructor stores the one team these tests need, so a test body can read or change its
// properties before it opens the sheet.
class TeamProperty : public DataTree {
protected:
    static constexpr uint32_t largeSendIpv6 = 11;

    TeamProperty() { makeTeam(L"Uplink", TeamType::Failsafe, {plain[0]}); }

    // Keyed by id, so two snapshots compare equal whatever order the record keeps its properties
    // in.
    static std::map<uint32_t, uint32_t> storedValues()
    {
        std::map<uint32_t, uint32_t> values;
        const TeamRecord uplink = storedTeam(L"Uplink");
        for (const PropertyEntry& property : uplink.properties)
            values[property.id] = property.value;
        return values;
    }

    /// Past every check, as an older release may have left it.
    static void store(uint32_t id, uint32_t value)
    {
        // Index 0 is Uplink, the only team the fixture makes. The id must be one that the record
        // already has, since the result of find is used directly.
        lab::Teams teams = lab::loadTeams();
        std::ranges::find(teams.at(0).properties, id, &PropertyEntry::id)->value = value;
        lab::storeTeams(teams);
    }

    // The team has to be selected already, because the double click goes to whatever the data tree
    // shows at that moment.
    void edit(const std::wstring& value, int button = IDC_PROPERTY_OK) const
    {
        dataTree().doubleClick(row);
        const ui::Window dialog = sheet->dialog(L"Advanced Team Properties");
        dialog.control<ui::Combo>(IDC_PROPERTY_VALUE).choose(value);
        dialog.control(button).click();
    }

    // The star stands for the value after the name, which an edit changes from Enabled to
    // Disabled.
    const ui::Path row{L"Properties", L"Large Send Offload V2 (IPv6)*"};
};

TEST_F(TeamProperty, EditingOneLeavesEveryOtherAsItWas)
{
    // The page does not list this property, so the test shows that an edit of another one carries
    // it along unchanged.
    store(connectionOffloadPropertyId, 1);
    auto expected = storedValues();
    expected[largeSendIpv6] = 0;
    openSheet();
    show(team);
    EXPECT_THAT(dataTree().children({L"Properties"}), Not(Contains(StartsWith(L"TCP Connection Offload"))));

    edit(L"Disabled");
    EXPECT_FALSE(sheet->hasDialog());
    EXPECT_THAT(dataTree().children({L"Properties"}), Contains(L"Large Send Offload V2 (IPv6) : Disabled"));
    EXPECT_EQ(storedValues(), expected);
    sheet->window().screenshot(L"team-properties");
}

TEST_F(TeamProperty, NothingIsSentWithoutAChangeOrForAnyOtherRow)
{
    openSheet();
    show(team);
    const lab::CallProbe probe;
    edit(L"Disabled", IDC_PROPERTY_CANCEL);
    // Enabled is the present value, so even OK has nothing to send.
    edit(L"Enabled");
    dataTree().doubleClick({L"Information", L"Name: Uplink"});
    show(firstMember);
    // The same path finds a row of the member, but only the team's rows may open the dialog.
    dataTree().doubleClick(row);
    EXPECT_FALSE(sheet->hasDialog());
    EXPECT_EQ(probe.count("RvUiSetTeamProperties"), 0);
}

TEST_F(TeamProperty, ARowOutOfRangeStopsTheChange)
{
    // The bad value belongs to a property other than the one edited below, and still nothing may
    // be stored.
    store(jumboPacketPropertyId, 20000);
    const auto before = storedValues();
    openSheet();
    show(team);
    edit(L"Disabled");
    EXPECT_EQ(sheet->answer(), ui::Message{L"Value you enterrd for Large Send Offload V2 (IPv6) is out of range"});
    EXPECT_EQ(dataTree().image(row), DeviceImage::OutOfRange);
    EXPECT_EQ(storedValues(), before);
}

TEST_F(TeamProperty, ARefusalAndANeedToRebootAreReported)
{
    openSheet();
    show(team);
    lab::CallProbe probe;
    probe.askForReboot("RvUiSetTeamProperties");
    edit(L"Disabled");
    // The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(sheet->answer(), (ui::Message{L"Another application is using the teamed adapter. System reboot is "
                                            L"required to complete the operation.\n",
                                            MB_ICONEXCLAMATION}));

    probe.reset();
    probe.fail("RvUiSetTeamProperties");
    // Choosing Enabled is a change only because the edit to Disabled went through in spite of the
    // reboot message. Without a change the failing call would not be made.
    edit(L"Enabled");
    EXPECT_EQ(sheet->answer(),
              ui::Message{L"Error 50012 "s + tkvt_error_text(tkvt_result_t::PropertyCallFailed) + L" \n"});
}

} // namespace
