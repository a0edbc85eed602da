#pragma once

#include "tkvtmfc/partition/bandwidth_rules.h"
#include "winclass/dialog.h"

#include <optional>

/// "Configure Function": sets a NIC function's bandwidth at once and, when asked, in the card's flash.
class CDialog_NParConfig : public CDialog {
public:
    /// The function is one of the card's, which outlives the dialog.
    CDialog_NParConfig(const CWnd& page, NparCard& card, const NparFunction& function);

    bool changedFlash() const { return m_changedFlash; }

private:
    MessageMap GetMessageMap() const override;
    bool OnInitDialog() override;
    void OnBnClickedOk();
    void OnBnClickedCancel() { OnCancel(); }

    /// Shows the current bandwidth and learns what the other functions hold. Does nothing once it has succeeded.
    bool readConfig();
    /// Nothing, after telling the user why.
    std::optional<Bandwidth> checkedInput();
    /// Tells the user of a failure.
    bool storeInFlash(const Bandwidth& bandwidth);

    NparCard& m_card;
    const NparFunction& m_function;
    std::optional<uint64_t> m_reservedByOthers;
    bool m_changedFlash = false;
};
