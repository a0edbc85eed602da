#include "tkvtmfc/team_dialogs/config_vlan_dialog.h"

#include "tkvtapi/tkvtapi.h"
#include "tkvtmfc/frame/message_boxes.h"
#include "tkvtmfc/frame/texts.h"
#include "tkvtmfc/team_dialogs/input_rules.h"
#include "tkvtmfc/team_dialogs/resource.h"
#include "winclass/button.h"

#include <algorithm>

CDialog_ConfigVlan::CDialog_ConfigVlan(const CWnd& page, CStatusBar_Progress& statusBar, const TeamRecord& team,
                                       const VirtualRecord* vlan)
    : CDialog(IDD_CONFIG_VLAN, &page), m_statusBar(statusBar), m_target(team.guid), m_team(&team), m_vlan(vlan)
{
}

CDialog_ConfigVlan::CDialog_ConfigVlan(const CWnd& page, CStatusBar_Progress& statusBar,
                                       const AdapterRecord& loneAdapter)
    : CDialog(IDD_CONFIG_VLAN, &page), m_statusBar(statusBar), m_target(loneAdapter.guid)
{
}

MessageMap CDialog_ConfigVlan::GetMessageMap() const
{
    static constexpr MessageMapEntry entries[] = {onCommand<&CDialog_ConfigVlan::OnBnClickedOk>(IDOK)};
    return entries;
}

bool CDialog_ConfigVlan::mayBeUntagged() const
{
    return m_team && std::ranges::all_of(m_team->virtuals,
                                         [&](const VirtualRecord& vlan) { return vlan.tagged || &vlan == m_vlan; });
}

bool CDialog_ConfigVlan::OnInitDialog()
{
    if (m_vlan) {
        SetDlgItemText(IDC_VLAN_NAME, m_vlan->name);
        SetDlgItemText(IDC_VLAN_ID, std::to_wstring(m_vlan->vlanId));
    }
    const bool tagged = m_vlan ? m_vlan->tagged != 0 : !mayBeUntagged();
    CheckRadioButton(IDC_VLAN_UNTAGGED, IDC_VLAN_TAGGED, tagged ? IDC_VLAN_TAGGED : IDC_VLAN_UNTAGGED);
    GetDlgItem(IDC_VLAN_UNTAGGED).EnableWindow(mayBeUntagged());
    return true;
}

void CDialog_ConfigVlan::OnBnClickedOk()
{
    const ProgressRun progress(m_statusBar);
    progress.step(L"Initializing");
    const bool tagged = GetDlgItem<CButton>(IDC_VLAN_TAGGED).GetCheck();
    const auto vlanId = leadingNumber(GetDlgItemText(IDC_VLAN_ID));

    progress.step(L"Validating VLAN Id");
    if (const wchar_t* refusal = vlanIdRefusal(vlanId, tagged)) {
        showError(*this, refusal);
        GotoDlgCtrl(IDC_VLAN_ID);
        return;
    }

    GetDlgItem(IDOK).EnableWindow(false);
    const tkvt_result_t result = apply(vlanId.value_or(0), tagged, progress);
    if (result != tkvt_result_t::Success)
        showError(*this, formatText(L"Error: %d - %ls", result, tkvt_error_text(result)));
    progress.step(L"Refreshing...");
    EndDialog(IDOK);
}

tkvt_result_t CDialog_ConfigVlan::apply(uint32_t vlanId, bool tagged, const ProgressRun& progress) const
{
    const std::wstring name = GetDlgItemText(IDC_VLAN_NAME).substr(0, maxNameLength);
    if (!m_vlan) {
        progress.step(L"Adding VLAN");
        return tkvt_add_vlan(&m_target, m_team == nullptr, vlanId, name.c_str(), !tagged);
    }
    if (name == m_vlan->name && vlanId == m_vlan->vlanId && tagged == (m_vlan->tagged != 0))
        return tkvt_result_t::Success;
    progress.step(L"Modifying VLAN");
    return tkvt_modify_vlan(&m_target, &m_vlan->guid, name.c_str(), tagged, vlanId);
}
