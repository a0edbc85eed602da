#include "tests/pages/team_dialogs/team_dialog_fixture.h"

#include "tkvtapi/device.h"
#include "tkvtapi/record_lists.h"
#include "winclass/list_ctrl.h"

#include <ntddndis.h>

using namespace testing;

namespace {

constexpr wchar_t title[] = L"Advanced Team Properties";
constexpr wchar_t jumbo[] = L"Jumbo Packet";
constexpr wchar_t checksum[] = L"IP Checksum Offload (IPv4)";
constexpr wchar_t connectionOffload[] = L"TCP Connection Offload (IPv4)";
const std::wstring offloadText = L"Enabling TCP Connection Offload on 802.3ad teams is not supported. "
                                 L"The change made to this property will not be applied to the team.";

class AdvancedProperties : public TeamDialogTest {
protected:
    void SetUp() override
    {
        openSheet();
        create = openCreate({plain[0]});
        openProperties();
    }

    void openProperties()
    {
        create.control(IDC_CREATE_ADVANCED).click();
        properties = sheet->dialog(title);
    }

    ui::Window edit(const wchar_t* property) const
    {
        properties.control<ui::List>(IDC_LIST).doubleClick(property);
        return sheet->dialog(title);
    }

    void choose(const wchar_t* property, const wchar_t* value) const
    {
        const ui::Window editor = edit(property);
        editor.control<ui::Combo>(IDC_PROPERTY_VALUE).choose(value);
        editor.control(IDC_PROPERTY_OK).click();
    }

    std::wstring shown(const std::wstring& property) const
    {
        for (const ui::Texts& row : properties.control<ui::List>(IDC_LIST).rows()) {
            if (row[0] == property)
                return row[1];
        }
        ui::fail(L"there is no row " + property);
    }

    static uint32_t stored(const std::wstring& team, const std::wstring& keyword)
    {
        const PropertyList list = storedTeam(team).properties;
        const auto* found = findRecord(list, [&](const PropertyEntry& entry) { return entry.keyword == keyword; });
        if (!found)
            ui::fail(L"the team has no " + keyword);
        return found->value;
    }

    /// The longest payload that the driver lets the team's protocols send.
    static uint32_t mtuOf(const std::wstring& team)
    {
        Device device;
        uint32_t mtu = 0;
        if (tkvt_open_device(storedTeam(team).virtuals.items[0].guid, device) != 0 ||
            tkvt_query_oid(device.get(), OID_GEN_MAXIMUM_FRAME_SIZE, &mtu, sizeof mtu) != 0)
            ui::fail(L"the driver does not run " + team);
        return mtu;
    }

    /// The colour that the dialog gives the list for drawing the row.
    COLORREF colourOf(int row) const
    {
        NMLVCUSTOMDRAW drawing{};
        drawing.nmcd.hdr = {properties.control(IDC_LIST).handle(), IDC_LIST, static_cast<UINT>(NM_CUSTOMDRAW)};
        drawing.nmcd.dwDrawStage = CDDS_ITEMPREPAINT;
        drawing.nmcd.dwItemSpec = row;
        drawing.clrText = CLR_INVALID;
        ui::whenIdle(properties.handle(),
                     [&] { CWnd(properties.handle()).SendMessage(WM_NOTIFY, IDC_LIST, &drawing); });
        return drawing.clrText;
    }

    ui::Window create{nullptr};
    ui::Window properties{nullptr};
};

TEST_F(AdvancedProperties, SurviveARefusalAndReachTheTeam)
{
    properties.screenshot(L"advanced_properties");
    EXPECT_THAT(tabOrder(properties), ElementsAre(IDC_LIST, IDC_PROPERTIES_RESET, IDOK, IDCANCEL));
    ui::Window editor = edit(checksum);
    editor.screenshot(L"edit_property_choice");
    EXPECT_THAT(editor.control<ui::Combo>(IDC_PROPERTY_VALUE).items(),
                ElementsAre(L"Disabled", L"TX Enabled", L"RX Enabled", L"RX and TX Enabled"));
    editor.control<ui::Combo>(IDC_PROPERTY_VALUE).choose(L"RX Enabled");
    editor.pressKey(VK_RETURN);

    editor = edit(jumbo);
    editor.screenshot(L"edit_property_number");
    editor.control<ui::Combo>(IDC_PROPERTY_VALUE).type(L"9000");
    editor.pressKey(VK_RETURN);
    properties.pressKey(VK_RETURN);

    create.control(IDC_CREATE_NAME).type(L"");
    create.control(IDOK).click();
    sheet->answer();
    create.control(IDC_CREATE_NAME).type(L"Tuned");
    create.control(IDOK).click();

    EXPECT_EQ(stored(L"Tuned", L"*JumboPacket"), 9000u);
    EXPECT_EQ(stored(L"Tuned", L"*IPChecksumOffloadIPv4"), 2u);
    EXPECT_EQ(stored(L"Tuned", L"*UDPChecksumOffloadIPv4"), 3u);
    EXPECT_EQ(inDriver(L"Tuned").members[0].joinStatus, JoinStatus::Operational);
    EXPECT_EQ(mtuOf(L"Tuned"), 8986u);

    create = openCreate();
    openProperties();
    EXPECT_EQ(shown(jumbo), L"1514") << "the next team starts from the defaults";
}

TEST_F(AdvancedProperties, AValueOutOfRangeIsRefusedAndKept)
{
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {jumbo, L"141"}, {jumbo, L"9615"}, {jumbo, L"01514"}, {jumbo, L""}, {checksum, L"Sometimes"}};
    for (const auto& [property, text] : cases) {
        const std::wstring before = shown(property);
        const ui::Window editor = edit(property);
        const auto value = editor.control<ui::Combo>(IDC_PROPERTY_VALUE);
        const ui::Texts offered = value.items();
        value.type(text);
        editor.control(IDC_PROPERTY_OK).click();
        EXPECT_EQ(sheet->answer(), ui::Message{L"Property value is out of range.\n Please select correct value."});
        EXPECT_EQ(value.text(), text);
        EXPECT_EQ(value.items(), offered);
        editor.pressKey(VK_ESCAPE);
        EXPECT_EQ(shown(property), before);
    }
}

TEST_F(AdvancedProperties, ARowOutOfRangeTurnsRedAndKeepsTheDialogOpen)
{
    // The editor lets no such value through: it stands for a bad default in the property table.
    constexpr int jumboRow = 1;
    const HWND list = properties.control(IDC_LIST).handle();
    ui::whenIdle(list, [&] { CListCtrl(list).SetItemData(jumboRow, 9615); });
    properties.control(IDOK).click();
    properties.screenshot(L"advanced_out_of_range");
    EXPECT_EQ(colourOf(jumboRow), RGB(255, 0, 0));
    EXPECT_EQ(colourOf(jumboRow + 1), RGB(0, 0, 0));

    choose(jumbo, L"9614");
    properties.control(IDOK).click();
    EXPECT_FALSE(properties.isOpen());
}

TEST_F(AdvancedProperties, CancelKeepsWhatWasStoredAndResetForgetsIt)
{
    // 151 is the beginning of the default, 1514, and must not be taken for it.
    ui::Window editor = edit(jumbo);
    editor.control<ui::Combo>(IDC_PROPERTY_VALUE).type(L"151");
    editor.control(IDC_PROPERTY_OK).click();
    properties.control(IDOK).click();

    openProperties();
    editor = edit(jumbo);
    EXPECT_THAT(editor.control<ui::Combo>(IDC_PROPERTY_VALUE).items(), ElementsAre(L"142", L"1514", L"9614", L"151"));
    EXPECT_EQ(editor.control(IDC_PROPERTY_VALUE).text(), L"151");
    editor.control(IDC_PROPERTY_CANCEL).click();
    choose(jumbo, L"9614");
    properties.pressKey(VK_ESCAPE);

    openProperties();
    EXPECT_EQ(shown(jumbo), L"151");
    properties.control(IDC_PROPERTIES_RESET).click();
    EXPECT_EQ(shown(jumbo), L"1514");
    EXPECT_THAT(properties.control<ui::List>(IDC_LIST).headings(), ElementsAre(L"Name", L"Value"));
}

TEST_F(AdvancedProperties, ConnectionOffloadIsForFailsafeTeamsOnly)
{
    choose(connectionOffload, L"1");
    properties.control(IDOK).click();
    create.control(IDC_CREATE_SWITCH_INDEPENDENT).click();
    openProperties();
    choose(connectionOffload, L"1");
    EXPECT_EQ(sheet->answer(), ui::Message{offloadText});
    EXPECT_EQ(shown(connectionOffload), L"0");
    properties.control(IDCANCEL).click();

    const ui::Message question{
        offloadText + L"Click OK to continue with team creation without this property. Click Cancel to abort."};
    create.control(IDOK).click();
    EXPECT_EQ(sheet->answer(IDCANCEL), question);
    EXPECT_EQ(storedTeams()->count, 0u);

    create.control<ui::List>(IDC_LIST).setChecked(plain[1].name, true);
    create.control(IDOK).click();
    EXPECT_EQ(sheet->answer(IDOK), question);
    EXPECT_EQ(stored(L"Team - 1", L"*TCPConnectionOffloadIPv4"), 0u);
}

TEST_F(AdvancedProperties, WithoutTheTableTheStoredValuesStay)
{
    choose(jumbo, L"9614");
    properties.control(IDOK).click();
    probe.fail("RvUiGetPropertyTable", 1);
    openProperties();
    EXPECT_THAT(properties.control<ui::List>(IDC_LIST).rows(), IsEmpty());
    properties.control(IDOK).click();

    create.control(IDOK).click();
    EXPECT_EQ(stored(L"Team - 1", L"*JumboPacket"), 9614u);
}

} // namespace
