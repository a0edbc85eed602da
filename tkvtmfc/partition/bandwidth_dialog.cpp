#include "tkvtmfc/partition/bandwidth_dialog.h"

#include "tkvtapi/tkvtapi.h"
#include "tkvtmfc/frame/texts.h"
#include "tkvtmfc/partition/card_commands.h"
#include "tkvtmfc/partition/device_errors.h"
#include "tkvtmfc/partition/resource.h"
#include "winclass/button.h"

namespace {
constexpr wchar_t queryFailedText[] = L"Failed to query current settings from the device";
}

CDialog_NParConfig::CDialog_NParConfig(const CWnd& page, NparCard& card, const NparFunction& function)
    : CDialog(IDD_CONFIGURE_FUNCTION, &page), m_card(card), m_function(function)
{
}

MessageMap CDialog_NParConfig::GetMessageMap() const
{
    static constexpr MessageMapEntry entries[] = {
        onCommand<&CDialog_NParConfig::OnBnClickedOk>(IDOK),
        onCommand<&CDialog_NParConfig::OnBnClickedCancel>(IDCANCEL),
    };
    return entries;
}

bool CDialog_NParConfig::OnInitDialog()
{
    readConfig();
    return true;
}

void CDialog_NParConfig::OnBnClickedOk()
{
    const std::optional<Bandwidth> wanted = checkedInput();
    if (!wanted)
        return;

    const CWaitCursor waitCursor;
    if (tkvt_set_npar_config(&m_function.guid, m_function.number, wanted->minimum, wanted->maximum) !=
        tkvt_result_t::Success) {
        showDeviceError(*this, applyFailedText);
        return;
    }
    if (GetDlgItem<CButton>(IDC_MAKE_PERMANENT).GetCheck())
        m_changedFlash = storeInFlash(*wanted);
    EndDialog(IDOK);
}

bool CDialog_NParConfig::readConfig()
{
    if (m_reservedByOthers)
        return true;
    tkvt_npar_cfg_t config{};
    if (tkvt_get_npar_config(&m_function.guid, &config) != tkvt_result_t::Success)
        return false;
    m_reservedByOthers = reservedByOthers(m_card, m_function.number, config);
    const PartitionEntry& current = config.functions[m_function.number];
    SetDlgItemText(IDC_CURRENT_MINIMUM, formatText(L"%d %%", current.minBandwidth));
    SetDlgItemText(IDC_CURRENT_MAXIMUM, formatText(L"%d %%", current.maxBandwidth));
    return true;
}

std::optional<Bandwidth> CDialog_NParConfig::checkedInput()
{
    const bool othersKnown = readConfig();
    const auto checked = checkBandwidth(GetDlgItemText(IDC_NEW_MINIMUM), GetDlgItemText(IDC_NEW_MAXIMUM),
                                        m_reservedByOthers.value_or(0));
    if (const auto* refusal = std::get_if<BandwidthRefusal>(&checked)) {
        showError(*this, refusal->message, L"Incorrect input");
        GotoDlgCtrl(refusal->field == BandwidthRefusal::Field::Minimum ? IDC_NEW_MINIMUM : IDC_NEW_MAXIMUM);
        return std::nullopt;
    }
    // Going on without the others' shares could promise more than the port has.
    if (!othersKnown) {
        showDeviceError(*this, queryFailedText);
        return std::nullopt;
    }
    return std::get<Bandwidth>(checked);
}

bool CDialog_NParConfig::storeInFlash(const Bandwidth& bandwidth)
{
    std::optional<PartitionSettings> settings = ReadNparSettings(m_card);
    if (!settings) {
        showDeviceError(*this, queryFailedText);
        return false;
    }
    FunctionSettings& block = (*settings)[m_function.number];
    block.maxBandwidth = static_cast<uint16_t>(bandwidth.maximum);
    block.minBandwidth = static_cast<uint16_t>(bandwidth.minimum);

    const bool written = WriteNparSettings(m_card, *settings);
    if (!written)
        showDeviceError(*this, applyFailedText);
    return written;
}
