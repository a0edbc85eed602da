#include "tkvtmfc/team_dialogs/team_properties_dialog.h"

#include "tkvtapi/record_lists.h"
#include "tkvtapi/team_rules.h"
#include "tkvtapi/tkvtapi.h"
#include "tkvtmfc/frame/message_boxes.h"
#include "tkvtmfc/team_dialogs/edit_property_dialog.h"
#include "tkvtmfc/team_dialogs/input_rules.h"
#include "tkvtmfc/team_dialogs/resource.h"

namespace {

enum Column { NameColumn, ValueColumn };

constexpr RECT listPlace = {20, 50, 320, 350};
constexpr int initialColumnWidth = 100;
constexpr COLORREF normalColour = RGB(0, 0, 0);
constexpr COLORREF outOfRangeColour = RGB(255, 0, 0);

/// Empty on failure. It is fetched for each use, because its texts go when COM unloads the notify object's library.
PropertyTable fetchTable()
{
    PropertyTable table{};
    return tkvt_get_property_table(&table) == tkvt_result_t::Success ? table : PropertyTable{};
}

} // namespace

void CListCtrl_Properties::ResetColumns() const
{
    DeleteAllItems();
    DeleteColumn(ValueColumn);
    DeleteColumn(NameColumn);
    AddExtendedStyle(LVS_EX_GRIDLINES | LVS_EX_FULLROWSELECT | LVS_EX_REGIONAL);
    InsertColumn(NameColumn, L"Name", LVCFMT_LEFT, initialColumnWidth);
    InsertColumn(ValueColumn, L"Value", LVCFMT_LEFT, initialColumnWidth);
}

void CListCtrl_Properties::FillPropertiesList(const PropertyList& values)
{
    ResetColumns();
    m_outOfRange.reset();
    const PropertyTable table = fetchTable();
    if (table.count == 0)
        return;

    for (int row = 0; const PropertyTableEntry& property : table) {
        InsertItem(row, property.displayName);
        setValue(row, property.id, values.count != 0 ? values.items[row].value : property.defaultValue);
        ++row;
    }
    SetColumnWidth(NameColumn, LVSCW_AUTOSIZE);
    SetColumnWidth(ValueColumn, LVSCW_AUTOSIZE_USEHEADER);
}

void CListCtrl_Properties::setValue(int row, uint32_t propertyId, uint32_t value) const
{
    SetItemText(row, ValueColumn, propertyChoiceText(propertyId, value));
    SetItemData(row, value);
}

size_t CListCtrl_Properties::CheckListItem(PropertyList& values)
{
    // Where this fetch or the one that filled the list failed, there is nothing to store.
    const PropertyTable table = fetchTable();
    if (table.count == 0 || static_cast<int>(table.size()) != GetItemCount())
        return 0;

    values.count = 0;
    for (int row = 0; const PropertyTableEntry& property : table) {
        PropertyEntry entry = defaultProperty(property);
        entry.value = static_cast<uint32_t>(GetItemData(row));
        append(values, entry);
        m_outOfRange[row++] = !isInRange(property, entry.value);
    }
    RedrawWindow();
    return m_outOfRange.count();
}

CDialog_TeamProperties::CDialog_TeamProperties(const CWnd& parent, TeamType type, PropertyList& values)
    : CDialog(IDD_TEAM_PROPERTIES, &parent), m_type(type), m_values(values)
{
}

MessageMap CDialog_TeamProperties::GetMessageMap() const
{
    using Self = CDialog_TeamProperties;
    static constexpr MessageMapEntry entries[] = {
        onCommand<&Self::OnBnClickedOk>(IDOK),
        onCommand<&Self::OnBnClickedCancel>(IDCANCEL),
        onCommand<&Self::OnBnClickedReset>(IDC_PROPERTIES_RESET),
        onNotify<&Self::OnNMDblclkProperties>(NM_DBLCLK, IDC_LIST),
        onNotify<&Self::OnNMCustomdrawProperties>(NM_CUSTOMDRAW, IDC_LIST),
    };
    return entries;
}

bool CDialog_TeamProperties::OnInitDialog()
{
    m_list.CreateChild(WC_LISTVIEWW, {}, WS_VISIBLE | WS_GROUP | WS_TABSTOP | LVS_REPORT | LVS_EDITLABELS, listPlace,
                       *this, IDC_LIST, WS_EX_CLIENTEDGE);
    m_list.FillPropertiesList(m_values);
    m_list.SetFocus();
    return false;
}

void CDialog_TeamProperties::OnBnClickedOk()
{
    if (m_list.CheckListItem(m_values) == 0)
        EndDialog(IDOK);
}

void CDialog_TeamProperties::OnBnClickedCancel()
{
    m_list.FillPropertiesList(m_values);
    m_list.CheckListItem(m_values);
    EndDialog(IDCANCEL);
}

void CDialog_TeamProperties::OnBnClickedReset()
{
    m_values = {};
    m_list.FillPropertiesList(m_values);
}

void CDialog_TeamProperties::OnNMDblclkProperties()
{
    const int row = m_list.GetSelectedRow();
    if (row < 0)
        return;
    const PropertyTable table = fetchTable();
    if (row >= static_cast<int>(table.size()))
        return;

    const PropertyTableEntry& property = table.items[row];
    auto value = CDialog_EditProperty(this, property, static_cast<uint32_t>(m_list.GetItemData(row))).ask();
    if (!value)
        return;
    if (isUnsupportedOffload(m_type, property.id, *value)) {
        showError(*this, unsupportedOffloadText);
        value = property.defaultValue;
    }
    m_list.setValue(row, property.id, *value);
}

LRESULT CDialog_TeamProperties::OnNMCustomdrawProperties(NMLVCUSTOMDRAW& drawing)
{
    if (drawing.nmcd.dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (drawing.nmcd.dwDrawStage == CDDS_ITEMPREPAINT)
        drawing.clrText = m_list.isMarked(drawing.nmcd.dwItemSpec) ? outOfRangeColour : normalColour;
    return CDRF_DODEFAULT;
}
