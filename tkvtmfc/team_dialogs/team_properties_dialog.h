#pragma once

#include "tkvtapi/records.h"
#include "winclass/dialog.h"
#include "winclass/list_ctrl.h"

#include <bitset>

/// The advanced properties. Row i is entry i of the property table, and its data is the value.
class CListCtrl_Properties : public CListCtrl {
public:
    /// An empty list of values stands for the defaults.
    void FillPropertiesList(const PropertyList& values);
    /// Stores every row's value. Marks the rows that are out of range, and answers their number.
    size_t CheckListItem(PropertyList& values);
    void setValue(int row, uint32_t propertyId, uint32_t value) const;
    bool isMarked(size_t row) const { return row < m_outOfRange.size() && m_outOfRange[row]; }

private:
    void ResetColumns() const;

    std::bitset<maxProperties> m_outOfRange;
};

/// Edits the advanced properties of a team that is being created.
class CDialog_TeamProperties : public CDialog {
public:
    /// The dialog starts from the values, and OK stores into them.
    CDialog_TeamProperties(const CWnd& parent, TeamType type, PropertyList& values);

private:
    MessageMap GetMessageMap() const override;
    bool OnInitDialog() override;
    void OnBnClickedOk();
    void OnBnClickedCancel();
    void OnBnClickedReset();
    void OnNMDblclkProperties();
    LRESULT OnNMCustomdrawProperties(NMLVCUSTOMDRAW& drawing);

    TeamType m_type;
    PropertyList& m_values;
    CListCtrl_Properties m_list;
};
