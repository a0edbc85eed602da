#pragma once

#include "tkvtapi/records.h"
#include "winclass/combo_box.h"
#include "winclass/dialog.h"

#include <optional>

/// The value's text; for a property that has no texts, its digits, so that the values can be told apart.
std::wstring propertyChoiceText(uint32_t id, uint32_t value);

/// Asks for the value of one advanced property.
class CDialog_EditProperty : public CDialog {
public:
    /// The entry must outlive the dialog; its texts are needed during construction only.
    CDialog_EditProperty(const CWnd* parent, const PropertyTableEntry& property, uint32_t value);

    /// Runs the dialog. Answers a value within the property's range, or nothing when the user cancels.
    std::optional<uint32_t> ask();

private:
    static constexpr INT_PTR cancelled = -1;

    MessageMap GetMessageMap() const override;
    void DoDataExchange() override;
    bool OnInitDialog() override;
    void OnOK() override { OnBnClickedOk(); }
    void OnCancel() override { EndDialog(cancelled); }
    void OnBnClickedOk();
    void OnBnClickedCancel() { OnCancel(); }
    void OnCbnKillfocusValue();

    /// The frame size is typed as a number. Every other property is chosen from the list of its values.
    bool isNumeric() const;
    void offerNumbers() const;
    void offerChoices() const;
    std::optional<uint32_t> enteredValue() const;

    const PropertyTableEntry& m_property;
    std::wstring m_name;
    uint32_t m_value;
    CComboBox m_combo;
    /// The entries that the dialog offered. Those after them were typed.
    int m_offered = 0;
};
