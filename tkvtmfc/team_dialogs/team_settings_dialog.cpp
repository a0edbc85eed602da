#include "tkvtmfc/team_dialogs/team_settings_dialog.h"

#include "tkvtapi/eligibility.h"
#include "tkvtapi/tkvtapi.h"
#include "tkvtmfc/frame/message_boxes.h"
#include "tkvtmfc/team_dialogs/input_rules.h"
#include "winclass/button.h"

bool CDialog_TeamSettings::canLead(const AdapterRecord& adapter, const Connections& connections)
{
    return isEligible(adapter) && isEnabled(connections.statusOf(adapter.guid));
}

void CDialog_TeamSettings::DoDataExchange()
{
    DDX_Control(m_ids.primary, m_primaryCombo);
    DDX_Control(m_ids.mac, m_macCombo);
}

void CDialog_TeamSettings::setType(TeamType type)
{
    m_type = type;
    const auto buttonOf = [&](TeamType of) { return m_ids.failsafe + static_cast<int>(of) - 1; };
    CheckRadioButton(m_ids.failsafe, buttonOf(TeamType::SwitchIndependent), buttonOf(type));

    SetDlgItemText(m_ids.modeGroup, modeCaption(type));
    for (int choice = 0; choice < modeChoiceCount; ++choice)
        SetDlgItemText(m_ids.firstMode + choice, modeChoices(type)[choice].label);
    for (const int button : {m_ids.activeLacp, passiveLacpButton()})
        GetDlgItem(button).EnableWindow(type == TeamType::Dynamic8023ad);
}

void CDialog_TeamSettings::setLacpMode(LacpMode mode)
{
    m_lacpMode = mode;
    const int passive = passiveLacpButton();
    CheckRadioButton(m_ids.activeLacp, passive, mode == LacpMode::Active ? m_ids.activeLacp : passive);
}

void CDialog_TeamSettings::offerModes(int choice)
{
    const bool hasChoice = m_type != TeamType::Failsafe || selectedPrimary();
    enableModeButtons(hasChoice);
    if (hasChoice) {
        setChoice(choice);
    } else {
        m_choice = noFailbackChoice;
        GetDlgItem(m_ids.delay).EnableWindow(false);
    }
}

void CDialog_TeamSettings::setChoice(int choice)
{
    m_choice = choice;
    CheckRadioButton(m_ids.firstMode, m_ids.firstMode + modeChoiceCount - 1, m_ids.firstMode + choice);
    GetDlgItem(m_ids.delay).EnableWindow(mode().failback != FailbackType::None);
}

void CDialog_TeamSettings::enableModeButtons(bool enable) const
{
    for (int choice = 0; choice < modeChoiceCount; ++choice)
        GetDlgItem(m_ids.firstMode + choice).EnableWindow(enable && isOffered(m_type, modeChoices(m_type)[choice]));
}

std::optional<uint32_t> CDialog_TeamSettings::readDelay(ProgressRun& progress) const
{
    if (mode().failback == FailbackType::None)
        return 0;
    const auto seconds = leadingNumber(GetDlgItemText(m_ids.delay));
    if (const wchar_t* refusal = delayRefusal(seconds)) {
        refuse(progress, refusal, m_ids.delay);
        return std::nullopt;
    }
    return seconds;
}

void CDialog_TeamSettings::clearPrimaries()
{
    m_primaries = {nullptr};
    m_primaryCombo.ResetContent();
    m_primaryCombo.SetCurSel(m_primaryCombo.AddString(L"None"));
}

int CDialog_TeamSettings::addPrimary(const AdapterRecord& adapter)
{
    m_primaries.push_back(&adapter);
    return m_primaryCombo.AddString(adapter.displayName);
}

const AdapterRecord* CDialog_TeamSettings::selectedPrimary() const
{
    const auto entry = static_cast<size_t>(m_primaryCombo.GetCurSel());
    return entry < m_primaries.size() ? m_primaries[entry] : nullptr;
}

bool CDialog_TeamSettings::usesDefaultMac() const
{
    return GetDlgItem<CButton>(m_ids.defaultMac).GetCheck();
}

std::optional<MacAddress> CDialog_TeamSettings::permanentAddress(const AdapterRecord& adapter)
{
    MacAddress address{};
    if (tkvt_get_permanent_mac(&adapter.guid, address.data(), address.size()) != tkvt_result_t::Success)
        return std::nullopt;
    return address;
}

void CDialog_TeamSettings::enableMacCombo() const
{
    m_macCombo.EnableWindow(!usesDefaultMac() && m_macCombo.GetCount() > 0);
}

void CDialog_TeamSettings::refuse(ProgressRun& progress, const std::wstring& text, int controlId) const
{
    progress.end();
    showError(*this, text);
    GotoDlgCtrl(controlId);
}
