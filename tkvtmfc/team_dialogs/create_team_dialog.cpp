#include "tkvtmfc/team_dialogs/create_team_dialog.h"

#include "tkvtapi/team_rules.h"
#include "tkvtapi/tkvtapi.h"
#include "tkvtmfc/frame/management_page.h"
#include "tkvtmfc/frame/message_boxes.h"
#include "tkvtmfc/frame/texts.h"
#include "tkvtmfc/team_dialogs/input_rules.h"
#include "tkvtmfc/team_dialogs/resource.h"
#include "tkvtmfc/team_dialogs/team_properties_dialog.h"
#include "win32/fixed_text.h"
#include "winclass/button.h"

namespace {

constexpr int adapterColumnWidth = 400;
constexpr int descriptionMargin = 4;

constexpr char startDescription[] =
    R"({\rtf1\ansi {\b Create Team \b0 \par - Select Team Type \line - Select Adapters \line )"
    R"(- Select a MAC address or Use a default one \line - Select a 'Preferred Primary Adapter' for the team \line )"
    R"(- If 'Preferred Primary Adapter' is selected, choose a failback type \line )"
    R"(- Failback delay can be from 0 to 299 \line - Click on 'Advanced' to set advanced team properties \line )";

const char* descriptionOf(TeamType type)
{
    if (type == TeamType::Failsafe) {
        return R"({\rtf1\ansi {\b Failover Team \b0 \par - 1 to N physical adapters can be added in a team \line )"
               R"(- At a time only one of the adapters is "active" and rest of the adapters are in "standby" state )"
               R"(\line - When active adapter becomes non-operational, a ULP transparent failover to one of the )"
               R"(standby adapters takes place \line )";
    }
    if (is8023ad(type)) {
        return R"({\rtf1\ansi {\b Link Aggregation Team \b0 \par )"
               R"(- 1 to N physical adapters can be aggregated to form a 802.3ad team \line )"
               R"(- Must configure corresponding switch ports correctly \line )"
               R"(- Active or Passive LACP can be configured  \line )"
               R"(- 802.3ad team can be either dynamic or static \line )";
    }
    return R"({\rtf1\ansi {\b Switch Independent Load Balancing Team \b0 \par )"
           R"(- 1 to N physical adapters can be added to team \line )";
}

const AdapterRecord& adapterOfRow(int row)
{
    return g_TheApp.pGlobalAdaptersList->items[row];
}

} // namespace

void CListCtrl_Adapters::FillAdapters() const
{
    DeleteAllItems();
    AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT);
    InsertColumn(0, L"Select Adapters", LVCFMT_LEFT, adapterColumnWidth);
    for (const AdapterRecord& adapter : *g_TheApp.pGlobalAdaptersList)
        InsertItem(GetItemCount(), adapter.displayName);
}

CDialog_CreateTeam::CDialog_CreateTeam(const CWnd& page, CStatusBar_Progress& statusBar)
    : CDialog_TeamSettings(IDD_CREATE_TEAM,
                           {.failsafe = IDC_CREATE_FAILSAFE,
                            .activeLacp = IDC_CREATE_ACTIVE_LACP,
                            .modeGroup = IDC_CREATE_MODE_GROUP,
                            .firstMode = IDC_CREATE_MODE_1,
                            .primary = IDC_CREATE_PRIMARY,
                            .delay = IDC_CREATE_DELAY,
                            .defaultMac = IDC_CREATE_DEFAULT_MAC,
                            .mac = IDC_CREATE_MAC},
                           page, statusBar)
{
    g_TheApp.pTeamProperties = std::make_unique<PropertyList>();
}

CDialog_CreateTeam::~CDialog_CreateTeam()
{
    g_TheApp.pTeamProperties.reset();
}

MessageMap CDialog_CreateTeam::GetMessageMap() const
{
    using Self = CDialog_CreateTeam;
    static constexpr MessageMapEntry entries[] = {
        onNotify<&Self::OnLvnItemchangedAdapters>(LVN_ITEMCHANGED, IDC_LIST),
        onCommandRange<&Self::OnBnClickedTeamType>(IDC_CREATE_FAILSAFE, IDC_CREATE_SWITCH_INDEPENDENT),
        onCommandRange<&Self::OnBnClickedFailbackType>(IDC_CREATE_MODE_1, IDC_CREATE_MODE_3),
        onCommandRange<&Self::OnBnClickedLacpMode>(IDC_CREATE_ACTIVE_LACP, IDC_CREATE_PASSIVE_LACP),
        onControl<&Self::OnPrimaryChanged>(CBN_SELCHANGE, IDC_CREATE_PRIMARY),
        onCommand<&Self::FillMacCombo>(IDC_CREATE_DEFAULT_MAC),
        onCommand<&Self::OnBnClickedAdvanced>(IDC_CREATE_ADVANCED),
        onCommand<&Self::OnBnClickedOk>(IDOK),
    };
    return entries;
}

void CDialog_CreateTeam::DoDataExchange()
{
    CDialog_TeamSettings::DoDataExchange();
    DDX_Control(IDC_LIST, m_adapters);
    DDX_Control(IDC_CREATE_DESCRIPTION, m_description);
}

bool CDialog_CreateTeam::OnInitDialog()
{
    proposeName();
    setType(TeamType::Failsafe);
    setLacpMode(LacpMode::Active);
    SetDlgItemText(IDC_CREATE_DELAY, L"0");
    GetDlgItem<CButton>(IDC_CREATE_DEFAULT_MAC).SetCheck(true);
    enableMacCombo();
    m_primaryCombo.EnableWindow(false);
    OnPrimaryChanged();
    m_adapters.FillAdapters();
    m_description.SetMargin(descriptionMargin);
    m_description.SetRichText(startDescription);
    m_description.SetBackgroundColor(paperColour);
    return true;
}

void CDialog_CreateTeam::proposeName() const
{
    SetDlgItemText(IDC_CREATE_NAME, formatText(L"Team - %d", g_TheApp.pGlobalTeamsList->count + 1));
}

void CDialog_CreateTeam::OnLvnItemchangedAdapters(const NMLISTVIEW& change)
{
    const int row = change.iItem;
    const UINT box = change.uNewState & LVIS_STATEIMAGEMASK;
    if (box == CListCtrl::checkedState && !m_checkedRows.contains(row)) {
        if (const wchar_t* refusal = CheckAdapterEligible(adapterOfRow(row), m_type)) {
            showError(*this, refusal);
            m_adapters.SetCheck(row, false);
            return;
        }
        m_checkedRows.insert(row);
    } else if (box == CListCtrl::uncheckedState && m_checkedRows.contains(row)) {
        m_checkedRows.erase(row);
    } else {
        return;
    }

    FillMacCombo();
    FillPrimaryCombo();
    GetDlgItem(IDOK).EnableWindow(!m_checkedRows.empty());
}

std::set<int> CDialog_CreateTeam::leadingRows() const
{
    const Connections connections = g_TheApp.readConnections();
    std::set<int> rows = m_checkedRows;
    std::erase_if(rows, [&](int row) { return !canLead(adapterOfRow(row), connections); });
    return rows;
}

void CDialog_CreateTeam::FillMacCombo()
{
    m_macCombo.ResetContent();
    if (!usesDefaultMac()) {
        const std::set<int> leaders = leadingRows();
        for (const int row : m_checkedRows) {
            const auto address = permanentAddress(adapterOfRow(row));
            if (!address)
                continue;
            const int entry = m_macCombo.AddString(macToText(*address, L"-"));
            if (leaders.contains(row))
                m_macCombo.SetCurSel(entry);
        }
    }
    enableMacCombo();
}

void CDialog_CreateTeam::FillPrimaryCombo()
{
    clearPrimaries();
    for (const int row : leadingRows())
        addPrimary(adapterOfRow(row));
    m_primaryCombo.EnableWindow(m_primaryCombo.GetCount() > 1);
    OnPrimaryChanged();
}

void CDialog_CreateTeam::OnPrimaryChanged()
{
    // The buttons show the default even while they are disabled.
    setChoice(defaultChoice(m_type));
    offerModes(defaultChoice(m_type));
}

void CDialog_CreateTeam::OnBnClickedTeamType(UINT id)
{
    setType(typeOfButton(id));
    m_description.SetRichText(descriptionOf(m_type));
    if (is8023ad(m_type)) {
        // Unchecking a row takes it out of the set.
        for (const int row : std::set(m_checkedRows)) {
            if (aggregationRefusal(adapterOfRow(row)))
                m_adapters.SetCheck(row, false);
        }
    }
    proposeName();
    OnPrimaryChanged();
}

void CDialog_CreateTeam::OnBnClickedAdvanced()
{
    CDialog_TeamProperties(*this, m_type, *g_TheApp.pTeamProperties).DoModal();
}

void CDialog_CreateTeam::OnBnClickedOk()
{
    if (CheckExistingTeams())
        GetUnteamedAdaptersAndCreateTeam();
}

bool CDialog_CreateTeam::CheckExistingTeams() const
{
    if (!isTeamNameTaken(*g_TheApp.pGlobalTeamsList, GetDlgItemText(IDC_CREATE_NAME).substr(0, maxNameLength)))
        return true;
    showMessage(*this, L"Please Give New Team Name...Team With The Same Name Already Exists!!", MB_OK, L"Create Team");
    return false;
}

void CDialog_CreateTeam::GetUnteamedAdaptersAndCreateTeam()
{
    ProgressRun progress(m_statusBar);
    progress.step(L"Initializing");
    CreateTeamRequest request{};
    progress.step(L"Gathering Adapter Data");
    if (!gatherSettings(request, progress))
        return;

    progress.step(L"Creating Team ...");
    GetDlgItem(IDOK).EnableWindow(false);
    if (!gatherProperties(request)) {
        GotoDlgCtrl(IDC_LIST);
        return;
    }

    const tkvt_result_t result = tkvt_create_team(&request);
    // A team that needs a reboot is made all the same: the warning comes first, then the success.
    if (result != tkvt_result_t::Success)
        progress.end();
    const bool sameCard = result == tkvt_result_t::PartitionMember;
    if (reportResult(*this, result, sameCard ? L"NIC partitions from same physical NIC can not be teamed" : L""))
        progress.step(L"Team created successfully");
    progress.end();
    EndDialog(IDOK);
}

bool CDialog_CreateTeam::gatherSettings(CreateTeamRequest& request, ProgressRun& progress) const
{
    if (leadingRows().empty()) {
        refuse(progress, L"Please select at least one enabled Tarvik Adapter.", IDC_LIST);
        return false;
    }
    if (m_checkedRows.size() > maxTeamMembers) {
        refuse(progress, tkvt_error_text(tkvt_result_t::TooManyMembers), IDC_LIST);
        return false;
    }
    const std::wstring name = GetDlgItemText(IDC_CREATE_NAME).substr(0, maxNameLength);
    if (name.empty()) {
        refuse(progress, L"Team name field cannot be empty", IDC_CREATE_NAME);
        return false;
    }
    const auto delay = readDelay(progress);
    if (!delay)
        return false;

    copyText(request.name, name);
    request.type = m_type;
    request.failback = mode().failback;
    request.distribution = mode().distribution;
    request.lacpMode = m_lacpMode;
    request.failbackDelay = *delay;
    if (const AdapterRecord* primary = selectedPrimary())
        request.primary = primary->guid;
    if (!usesDefaultMac())
        copyText(request.macText, m_macCombo.GetWindowText());
    for (const int row : m_checkedRows)
        request.members[request.memberCount++] = adapterOfRow(row).guid;
    return true;
}

bool CDialog_CreateTeam::gatherProperties(CreateTeamRequest& request) const
{
    request.properties = *g_TheApp.pTeamProperties;
    for (PropertyEntry& property : request.properties) {
        if (isUnsupportedOffload(m_type, property.id, property.value)) {
            property.value = 0;
            const std::wstring question =
                std::wstring(unsupportedOffloadText) +
                L"Click OK to continue with team creation without this property. Click Cancel to abort.";
            return showMessage(*this, question, MB_OKCANCEL | MB_ICONHAND) == IDOK;
        }
    }
    return true;
}
