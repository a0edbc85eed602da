#pragma once

#include "tkvtmfc/frame/application.h"
#include "tkvtmfc/frame/progress.h"
#include "tkvtmfc/team_dialogs/mode_choices.h"
#include "winclass/combo_box.h"
#include "winclass/dialog.h"

#include <optional>
#include <vector>

/// The controls that the Create and Modify dialogs share, and how they depend on each other.
class CDialog_TeamSettings : public CDialog {
protected:
    /// The template's ids of the shared controls. The radio buttons of one group have consecutive ids.
    struct ControlIds {
        int failsafe;
        int activeLacp;
        int modeGroup;
        int firstMode;
        int primary;
        int delay;
        int defaultMac;
        int mac;
    };

    CDialog_TeamSettings(UINT templateId, const ControlIds& ids, const CWnd& page, CStatusBar_Progress& statusBar)
        : CDialog(templateId, &page), m_statusBar(statusBar), m_ids(ids)
    {
    }

    /// Whether the adapter can be a team's preferred primary, or lend the team its address.
    static bool canLead(const AdapterRecord& adapter, const Connections& connections);

    void DoDataExchange() override;
    void OnBnClickedFailbackType(UINT id) { setChoice(static_cast<int>(id) - m_ids.firstMode); }
    void OnBnClickedLacpMode(UINT id) { setLacpMode(LacpMode{id - m_ids.activeLacp}); }

    TeamType typeOfButton(UINT id) const { return TeamType{id - m_ids.failsafe + 1}; }
    /// Checks the type's button, labels the mode buttons, and offers the LACP buttons to a dynamic team.
    void setType(TeamType type);
    void setLacpMode(LacpMode mode);

    /// Starts the mode afresh, after the type or the primary changed. Without a primary there is no failback.
    void offerModes(int choice);
    /// Checks a mode button, and offers the delay to a team that fails back.
    void setChoice(int choice);
    void enableModeButtons(bool enable) const;
    const ModeChoice& mode() const { return modeChoices(m_type)[m_choice]; }
    /// The failback delay for a request, or nothing after a refusal.
    std::optional<uint32_t> readDelay(ProgressRun& progress) const;

    /// Leaves "None", selected.
    void clearPrimaries();
    /// The record must outlive the dialog. Answers the entry's index.
    int addPrimary(const AdapterRecord& adapter);
    /// Null for "None", and for text typed in place of an entry.
    const AdapterRecord* selectedPrimary() const;

    bool usesDefaultMac() const;
    static std::optional<MacAddress> permanentAddress(const AdapterRecord& adapter);
    void enableMacCombo() const;

    /// Ends the progress, shows the text, and gives the focus to the control that is at fault.
    void refuse(ProgressRun& progress, const std::wstring& text, int controlId) const;

    CStatusBar_Progress& m_statusBar;
    CComboBox m_primaryCombo;
    CComboBox m_macCombo;
    TeamType m_type = TeamType::Failsafe;
    LacpMode m_lacpMode = LacpMode::Active;

private:
    int passiveLacpButton() const { return m_ids.activeLacp + 1; }

    ControlIds m_ids;
    int m_choice = noFailbackChoice;
    /// The adapter behind each entry of the primary combo.
    std::vector<const AdapterRecord*> m_primaries;
};
