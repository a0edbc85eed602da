#include "tkvtmfc/teams/team_page.h"

#include "tkvtapi/tkvtapi.h"
#include "tkvtmfc/frame/message_boxes.h"
#include "tkvtmfc/frame/resource.h"
#include "tkvtmfc/frame/texts.h"
#include "tkvtmfc/team_dialogs/edit_property_dialog.h"
#include "tkvtmfc/teams/resource.h"
#include "tkvtmfc/version.h"
#include "win32/file_version.h"

#include <versionhelpers.h>

namespace {

constexpr char howToText[] =
    R"({\rtf1\ansi {\b Network Topology \b0 \par The box on the left shows the network devices currently present on )"
    R"(this system. These devices include any physical adapters on the machine as well as the teams and virtual )"
    R"(adapters configured using this tool. \line \par \b Creating Teams \b0 \par Right-click on the "Teams" folder )"
    R"(and select "Create Team" to create a new team on the unteamed devices. The box on the right displays the )"
    R"(properties, information and status of the device selected from the left box. \par Only team properties can )"
    R"(be changed by double-clicking on the property. \line \par \b Adding Virtual Adapters \b0 \par Right-click on )"
    R"(a team and select "Add Vlan" to add a virtual adapter to an existing team \line \par \b Save and Restore \b0 )"
    R"(\par Right-click on the "Teams", "Tarvik Adapters" or "Other Vendor Adapters" folder and select "Save to )"
    R"(File" to save you current configuration to a file. This file can be used to recreate the configuration at a )"
    R"(later point in time. Note that restore function will overwrite the current configuration before restoring )"
    R"(from the file })";

} // namespace

CPropertyPage4::CPropertyPage4()
    : CPropertyPage_Management(IDD_TEAM_MANAGEMENT, g_TheApp.dwIsBusy),
      ctlTeamsTree(statusBar(), [this] { ShowSelectedItemData(); })
{
}

MessageMap CPropertyPage4::GetMessageMap() const
{
    static constexpr MessageMapEntry entries[] = {
        onNotify<&CPropertyPage4::OnTvnSelchangedTreeTeams>(TVN_SELCHANGEDW, IDC_TREE_TEAMS),
        onNotify<&CPropertyPage4::OnNMDblclkTreeTeamData>(NM_DBLCLK, IDC_TREE_TEAM_DATA),
    };
    return entries;
}

void CPropertyPage4::DoDataExchange()
{
    DDX_Control(IDC_TREE_TEAMS, ctlTeamsTree);
    DDX_Control(IDC_TREE_TEAM_DATA, ctlTeamDataTree);
}

bool CPropertyPage4::OnInitDialog()
{
    CPropertyPage_Management::OnInitDialog();
    for (const CTreeCtrl* tree : std::array<CTreeCtrl*, 2>{&ctlTeamsTree, &ctlTeamDataTree}) {
        tree->SetImageList(imgDeviceClasses);
        tree->SetBkColor(paperColour);
    }
    ctlHowTo.SetRichText(howToText);
    return true;
}

bool CPropertyPage4::activate()
{
    const std::wstring failure = claimInstance();
    const bool usable = failure.empty();
    ctlTeamDataTree.clear();
    for (const int id :
         {IDC_GROUP_TEAMS, IDC_TREE_TEAMS, IDC_GROUP_TEAM_DATA, IDC_TREE_TEAM_DATA, IDC_GROUP_HOW_TO, IDC_HOW_TO})
        GetDlgItem(id).ShowWindow(usable);
    SetDlgItemText(IDC_ACTIVATION_FAILURE, failure);
    GetDlgItem(IDC_ACTIVATION_FAILURE).ShowWindow(!usable);
    return usable;
}

void CPropertyPage4::deactivate()
{
    --g_TheApp.nTeamPageInstances;
}

void CPropertyPage4::refresh()
{
    ctlTeamsTree.UpdateGlobalTeamsAndAdapters();
}

std::wstring CPropertyPage4::claimInstance()
{
    if (std::wstring mismatch = checkNotifyObjectVersion(); !mismatch.empty())
        return mismatch;
    if (++g_TheApp.nTeamPageInstances > 1) {
        deactivate();
        return L"Another instance of 'Team Management' is already running. \n";
    }
    initialiseComIfNeeded();
    if (!createStatusBar()) {
        deactivate();
        return L"System has limited memory resources. \n";
    }
    return {};
}

/// The two libraries share record layouts, which only a change of the major or minor version may alter.
std::wstring CPropertyPage4::checkNotifyObjectVersion() const
{
    const auto version = readFileVersion(L"rvzorv.dll");
    if (!version) {
        showMessage(*this, L"Failed to get notify object version.", MB_ICONINFORMATION);
        return {};
    }
    const auto [major, minor, build, revision] = *version;
    if (major == VERSION_MAJOR && minor == VERSION_MINOR)
        return {};
    return formatText(L"Notify Object version (%d.%d.%d) is not compatible with \nthe application version (%d.%d.%d). "
                      L"Please reinstall TZORV.",
                      major, minor, build, VERSION_MAJOR, VERSION_MINOR, VERSION_BUILD);
}

/// From Windows Vista on, the sheet's thread comes with COM initialised.
void CPropertyPage4::initialiseComIfNeeded()
{
    if (!m_com && !IsWindowsVistaOrGreater())
        m_com.emplace(COINIT_APARTMENTTHREADED);
}

void CPropertyPage4::OnTvnSelchangedTreeTeams()
{
    const BusyScope busy(g_TheApp.dwIsBusy);
    if (!busy)
        return;
    const ProgressRun progress(statusBar());
    statusBar().SetStateText(L"Refreshing");
    ShowSelectedItemData();
}

void CPropertyPage4::ShowSelectedItemData()
{
    const TreeItemInfo entry = ctlTeamsTree.selectedEntry();
    if (entry.adapter) {
        SetDlgItemText(IDC_GROUP_TEAM_DATA, L"Adapter Data");
        ctlTeamDataTree.ShowAdapterData(*entry.adapter, entry.team);
    } else if (entry.virtualAdapter) {
        SetDlgItemText(IDC_GROUP_TEAM_DATA, L"Virtual Data");
        ctlTeamDataTree.ShowVirtualData(*entry.virtualAdapter, *entry.team);
    } else if (entry.team) {
        SetDlgItemText(IDC_GROUP_TEAM_DATA, L"Team Data");
        ctlTeamDataTree.ShowTeamData(*entry.team);
    } else {
        ctlTeamDataTree.clear();
    }
}

void CPropertyPage4::OnNMDblclkTreeTeamData()
{
    const BusyScope busy(g_TheApp.dwIsBusy);
    if (!busy) {
        showError(*this, teamingBusyText);
        return;
    }
    HTREEITEM row = ctlTeamDataTree.GetSelectedItem();
    const TreeItemInfo entry = ctlTeamsTree.selectedEntry();
    if (const auto id = ctlTeamDataTree.teamPropertyOf(row); id && entry.context == ItemContext::Team)
        editTeamProperty(*entry.team, row, *id);
}

void CPropertyPage4::editTeamProperty(const TeamRecord& team, HTREEITEM row, uint32_t id)
{
    PropertyTable table{};
    if (tkvt_get_property_table(&table) != tkvt_result_t::Success)
        return;
    const PropertyTableEntry* property = findProperty(table, id);
    if (!property)
        return;

    const auto shown = static_cast<uint32_t>(ctlTeamDataTree.GetItemData(row));
    const std::optional<uint32_t> chosen = CDialog_EditProperty(this, *property, shown).ask();
    if (!chosen || *chosen == shown)
        return;
    ctlTeamDataTree.showPropertyValue(row, *property, *chosen);

    PropertyList properties{};
    const bool inRange = ctlTeamDataTree.CollectTeamPropertyRows(table, properties) == 0;
    ctlTeamDataTree.SetItemImage(row, inRange ? DeviceImage::Row : DeviceImage::OutOfRange);
    if (!inRange) {
        showError(*this, formatText(L"Value you enterrd for %ls is out of range", property->displayName));
        return;
    }

    ProgressRun progress(statusBar());
    progress.step(L"Modifying Team Property ...");
    const tkvt_result_t result = tkvt_set_team_properties(&team, &properties);
    progress.end();
    reportResult(*this, result, formatText(L"Error %d %ls \n", result, tkvt_error_text(result)));
}
