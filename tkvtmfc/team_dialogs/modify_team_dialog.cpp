#include "tkvtmfc/team_dialogs/modify_team_dialog.h"

#include "tkvtapi/tkvtapi.h"
#include "tkvtmfc/frame/application.h"
#include "tkvtmfc/frame/message_boxes.h"
#include "tkvtmfc/frame/texts.h"
#include "tkvtmfc/team_dialogs/input_rules.h"
#include "tkvtmfc/team_dialogs/resource.h"
#include "win32/fixed_text.h"
#include "winclass/button.h"

#include <algorithm>

CDialog_ModifyTeam::CDialog_ModifyTeam(const CWnd& page, CStatusBar_Progress& statusBar, const TeamRecord& team)
    : CDialog_TeamSettings(IDD_MODIFY_TEAM,
                           {.failsafe = IDC_MODIFY_FAILSAFE,
                            .activeLacp = IDC_MODIFY_ACTIVE_LACP,
                            .modeGroup = IDC_MODIFY_MODE_GROUP,
                            .firstMode = IDC_MODIFY_MODE_1,
                            .primary = IDC_MODIFY_PRIMARY,
                            .delay = IDC_MODIFY_DELAY,
                            .defaultMac = IDC_MODIFY_DEFAULT_MAC,
                            .mac = IDC_MODIFY_MAC},
                           page, statusBar),
      m_team(team)
{
}

MessageMap CDialog_ModifyTeam::GetMessageMap() const
{
    using Self = CDialog_ModifyTeam;
    static constexpr MessageMapEntry entries[] = {
        onCommandRange<&Self::OnBnClickedTeamType>(IDC_MODIFY_FAILSAFE, IDC_MODIFY_SWITCH_INDEPENDENT),
        onCommandRange<&Self::OnBnClickedFailbackType>(IDC_MODIFY_MODE_1, IDC_MODIFY_MODE_3),
        onCommandRange<&Self::OnBnClickedLacpMode>(IDC_MODIFY_ACTIVE_LACP, IDC_MODIFY_PASSIVE_LACP),
        onControl<&Self::OnCbnSelchangePreferredPrimary>(CBN_SELCHANGE, IDC_MODIFY_PRIMARY),
        onCommand<&Self::OnBnClickedUseDefaultMac>(IDC_MODIFY_DEFAULT_MAC),
        onCommand<&Self::OnBnClickedOk>(IDC_MODIFY_OK),
        onCommand<&Self::OnBnClickedCancel>(IDC_MODIFY_CANCEL),
    };
    return entries;
}

bool CDialog_ModifyTeam::OnInitDialog()
{
    SetDlgItemText(IDC_MODIFY_NAME, m_team.name);
    showType();
    showMembers();
    showMac();
    showMode();
    return true;
}

void CDialog_ModifyTeam::showType()
{
    setType(m_team.type);
    setLacpMode(m_type == TeamType::Dynamic8023ad ? m_team.lacpMode : LacpMode::Active);
    // Whatever the buttons show, a team of another type keeps the mode that it has.
    m_lacpMode = m_team.lacpMode;

    if (!is8023ad(m_type) && std::ranges::any_of(m_team.members, aggregationRefusal)) {
        GetDlgItem(IDC_MODIFY_STATIC_8023AD).EnableWindow(false);
        GetDlgItem(IDC_MODIFY_DYNAMIC_8023AD).EnableWindow(false);
    }
}

void CDialog_ModifyTeam::showMembers()
{
    clearPrimaries();
    const Connections connections = g_TheApp.readConnections();
    for (const AdapterRecord& member : m_team.members) {
        if (!canLead(member, connections))
            continue;
        const int entry = addPrimary(member);
        if (m_team.primarySet && member.guid == m_team.primary.guid)
            m_primaryCombo.SetCurSel(entry);
        if (const auto address = permanentAddress(member))
            m_macCombo.AddString(macToText(*address, L"-"));
    }
}

void CDialog_ModifyTeam::showMac()
{
    m_macCombo.SetCurSel(m_team.macSet ? m_macCombo.AddUniqueString(macToText(m_team.mac, L"-")) : 0);
    GetDlgItem<CButton>(IDC_MODIFY_DEFAULT_MAC).SetCheck(!m_team.macSet);
    enableMacCombo();
}

void CDialog_ModifyTeam::showMode()
{
    setChoice(storedChoice(m_team));
    enableModeButtons(m_type != TeamType::Failsafe || m_team.primarySet);
    if (m_type == TeamType::Failsafe) {
        SetDlgItemText(IDC_MODIFY_DELAY, std::to_wstring(m_team.failbackDelay));
    } else {
        // A switch-independent team gets its own caption only with a click on its type.
        SetDlgItemText(IDC_MODIFY_MODE_GROUP, modeCaption(TeamType::Static8023ad));
    }
}

void CDialog_ModifyTeam::OnBnClickedTeamType(UINT id)
{
    setType(typeOfButton(id));
    if (m_type == TeamType::Dynamic8023ad)
        setLacpMode(m_type == m_team.type ? m_team.lacpMode : LacpMode::Active);
    OnCbnSelchangePreferredPrimary();
}

void CDialog_ModifyTeam::OnCbnSelchangePreferredPrimary()
{
    offerModes(m_type == m_team.type ? storedChoice(m_team) : defaultChoice(m_type));
}

int CDialog_ModifyTeam::CountChangedProperties() const
{
    const bool changes[] = {
        GetDlgItemText(IDC_MODIFY_NAME) != m_team.name,
        m_type != m_team.type,
        m_lacpMode != m_team.lacpMode,
        macChanged(),
        primaryChanged(),
        !hasMode(m_team, m_type, mode()),
        m_type == TeamType::Failsafe && leadingNumber(GetDlgItemText(IDC_MODIFY_DELAY)) != m_team.failbackDelay,
    };
    return static_cast<int>(std::ranges::count(changes, true));
}

bool CDialog_ModifyTeam::macChanged() const
{
    if (usesDefaultMac())
        return m_team.macSet != 0;
    if (!m_team.macSet)
        return true;
    const std::wstring text = m_macCombo.GetWindowText();
    const ParsedMac mac = parseMacText(text);
    return !text.empty() && (mac.fault != MacFault::None || mac.address != m_team.mac);
}

bool CDialog_ModifyTeam::primaryChanged() const
{
    if (const AdapterRecord* primary = selectedPrimary())
        return !m_team.primarySet || primary->guid != m_team.primary.guid;
    return m_team.primarySet || m_primaryCombo.GetCurSel() == CB_ERR;
}

void CDialog_ModifyTeam::OnBnClickedOk()
{
    ProgressRun progress(m_statusBar);
    if (CountChangedProperties() == 0) {
        EndDialog(IDABORT);
        return;
    }
    const auto request = gatherRequest(progress);
    if (!request)
        return;

    progress.step(L"Applying changes");
    GetDlgItem(IDC_MODIFY_OK).EnableWindow(false);
    const tkvt_result_t result = tkvt_modify_team(&*request);
    if (result == tkvt_result_t::Success)
        progress.step(L"Finished");
    progress.end();
    reportResult(*this, result, formatText(L"Error:%d %ls \n", result, tkvt_error_text(result)));
    EndDialog(result == tkvt_result_t::Success ? IDOK : IDABORT);
}

std::optional<ModifyTeamRequest> CDialog_ModifyTeam::gatherRequest(ProgressRun& progress) const
{
    ModifyTeamRequest request{};
    request.team = m_team.guid;
    request.type = m_type;
    request.lacpMode = m_lacpMode;

    progress.step(L"Gathering Team Configuration");
    const std::wstring name = GetDlgItemText(IDC_MODIFY_NAME).substr(0, maxNameLength);
    if (name.empty()) {
        refuse(progress, L"Team name can not be blank\n", IDC_MODIFY_NAME);
        return std::nullopt;
    }
    copyText(request.name, name);

    if (!gatherPrimary(request, progress) || !gatherMac(request, progress))
        return std::nullopt;
    const auto delay = readDelay(progress);
    if (!delay)
        return std::nullopt;

    progress.step(L"Checking Failback type");
    request.failbackDelay = *delay;
    request.failback = mode().failback;
    request.distribution = mode().distribution;
    return request;
}

bool CDialog_ModifyTeam::gatherPrimary(ModifyTeamRequest& request, ProgressRun& progress) const
{
    progress.step(L"Checking Preferred Primary Adapter");
    const AdapterRecord* primary = selectedPrimary();
    // Typed text names no adapter, and must not pass for "None".
    if (m_primaryCombo.GetCurSel() == CB_ERR || (primary && !isEnabled(g_TheApp.GetConnectionStatus(primary->guid)))) {
        refuse(progress, L"Only enabled adapter can be selected as preferred primary.\n", IDC_MODIFY_PRIMARY);
        return false;
    }
    if (primary)
        request.primary = primary->guid;
    return true;
}

bool CDialog_ModifyTeam::gatherMac(ModifyTeamRequest& request, ProgressRun& progress) const
{
    progress.step(L"Checking Static MAC Address");
    if (usesDefaultMac())
        return true;
    const auto address = ParseMacText(m_macCombo.GetWindowText(), progress);
    if (!address)
        return false;
    request.macGiven = 1;
    copyText(request.macText, macToText(*address, L"-"));
    return true;
}

std::optional<MacAddress> CDialog_ModifyTeam::ParseMacText(const std::wstring& text, ProgressRun& progress) const
{
    const ParsedMac mac = parseMacText(text);
    if (mac.fault == MacFault::None)
        return mac.address;
    refuse(progress, macRefusal(mac), IDC_MODIFY_MAC);
    return std::nullopt;
}
