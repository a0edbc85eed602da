#include "tkvtmfc/team_dialogs/edit_property_dialog.h"

#include "tkvtmfc/frame/message_boxes.h"
#include "tkvtmfc/frame/texts.h"
#include "tkvtmfc/team_dialogs/input_rules.h"
#include "tkvtmfc/team_dialogs/resource.h"

namespace {
constexpr size_t maxNumberLength = 4;
/// The pixels that a value's text needs beyond those of a number.
constexpr int extraTextWidth = 50;
} // namespace

std::wstring propertyChoiceText(uint32_t id, uint32_t value)
{
    const std::wstring text = propertyValueText(id, value);
    return text.empty() ? std::to_wstring(value) : text;
}

CDialog_EditProperty::CDialog_EditProperty(const CWnd* parent, const PropertyTableEntry& property, uint32_t value)
    : CDialog(IDD_EDIT_PROPERTY, parent), m_property(property), m_name(property.displayName), m_value(value)
{
}

std::optional<uint32_t> CDialog_EditProperty::ask()
{
    const INT_PTR result = DoModal();
    return result == cancelled ? std::nullopt : std::optional(static_cast<uint32_t>(result));
}

MessageMap CDialog_EditProperty::GetMessageMap() const
{
    using Self = CDialog_EditProperty;
    static constexpr MessageMapEntry entries[] = {
        onCommand<&Self::OnBnClickedOk>(IDC_PROPERTY_OK),
        onCommand<&Self::OnBnClickedCancel>(IDC_PROPERTY_CANCEL),
        onControl<&Self::OnCbnKillfocusValue>(CBN_KILLFOCUS, IDC_PROPERTY_VALUE),
    };
    return entries;
}

void CDialog_EditProperty::DoDataExchange()
{
    DDX_Control(IDC_PROPERTY_VALUE, m_combo);
}

bool CDialog_EditProperty::isNumeric() const
{
    return m_property.id == jumboPacketPropertyId;
}

bool CDialog_EditProperty::OnInitDialog()
{
    SetDlgItemText(IDC_PROPERTY_NAME, m_name);
    SetDlgItemText(IDC_PROPERTY_DEFAULT, propertyChoiceText(m_property.id, m_property.defaultValue));
    if (isNumeric())
        offerNumbers();
    else
        offerChoices();
    m_offered = m_combo.GetCount();
    return true;
}

void CDialog_EditProperty::offerNumbers() const
{
    SetDlgItemText(IDC_PROPERTY_MINIMUM, std::to_wstring(m_property.minimum));
    SetDlgItemText(IDC_PROPERTY_MAXIMUM, std::to_wstring(m_property.maximum));
    for (const uint32_t number : {m_property.minimum, m_property.defaultValue, m_property.maximum})
        m_combo.AddUniqueString(std::to_wstring(number));
    m_combo.SetCurSel(m_combo.AddUniqueString(std::to_wstring(m_value)));
}

void CDialog_EditProperty::offerChoices() const
{
    for (const int id :
         {IDC_PROPERTY_MINIMUM, IDC_PROPERTY_MINIMUM_LABEL, IDC_PROPERTY_MAXIMUM, IDC_PROPERTY_MAXIMUM_LABEL})
        GetDlgItem(id).ShowWindow(false);
    const CWnd defaultEdit = GetDlgItem(IDC_PROPERTY_DEFAULT);
    RECT place = defaultEdit.GetWindowRect();
    MapWindowPoints(HWND_DESKTOP, GetSafeHwnd(), reinterpret_cast<POINT*>(&place), 2);
    place.right += extraTextWidth;
    defaultEdit.MoveWindow(place);

    for (uint32_t value = m_property.minimum; value <= m_property.maximum; ++value)
        m_combo.AddString(propertyChoiceText(m_property.id, value));
    m_combo.SetCurSel(static_cast<int>(m_value - m_property.minimum));
}

std::optional<uint32_t> CDialog_EditProperty::enteredValue() const
{
    if (isNumeric()) {
        const std::wstring text = m_combo.GetWindowText();
        return text.size() <= maxNumberLength ? leadingNumber(text) : std::nullopt;
    }
    const int entry = m_combo.GetCurSel();
    return entry == CB_ERR ? std::nullopt : std::optional(m_property.minimum + entry);
}

void CDialog_EditProperty::OnBnClickedOk()
{
    if (const auto value = enteredValue(); value && isInRange(m_property, *value)) {
        EndDialog(*value);
        return;
    }
    const std::wstring typed = m_combo.GetWindowText();
    showError(*this, L"Property value is out of range.\n Please select correct value.");
    if (const int entry = m_combo.FindStringExact(typed); entry >= m_offered) {
        m_combo.DeleteString(entry);
        m_combo.SetWindowText(typed);
    }
    GotoDlgCtrl(IDC_PROPERTY_VALUE);
}

void CDialog_EditProperty::OnCbnKillfocusValue()
{
    if (const std::wstring typed = m_combo.GetWindowText(); !typed.empty())
        m_combo.AddUniqueString(typed);
}
