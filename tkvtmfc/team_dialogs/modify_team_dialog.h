#pragma once

#include "tkvtmfc/team_dialogs/team_settings_dialog.h"

/// Changes a team's name, type, modes, address and primary. It ends with IDOK after a change that is in force,
/// IDCANCEL for Cancel, and IDABORT otherwise.
class CDialog_ModifyTeam : public CDialog_TeamSettings {
public:
    /// The record must outlive the dialog.
    CDialog_ModifyTeam(const CWnd& page, CStatusBar_Progress& statusBar, const TeamRecord& team);

private:
    MessageMap GetMessageMap() const override;
    bool OnInitDialog() override;
    void showType();
    void showMembers();
    void showMac();
    void showMode();

    void OnBnClickedTeamType(UINT id);
    void OnCbnSelchangePreferredPrimary();
    void OnBnClickedUseDefaultMac() { enableMacCombo(); }
    void OnBnClickedOk();
    void OnOK() override { OnBnClickedOk(); }
    void OnBnClickedCancel() { OnCancel(); }

    /// Shows nothing. A malformed address counts as a change, so that it gets its refusal; an erased one does not.
    int CountChangedProperties() const;
    bool macChanged() const;
    bool primaryChanged() const;

    /// Nothing after a refusal.
    std::optional<ModifyTeamRequest> gatherRequest(ProgressRun& progress) const;
    /// These two fill their share of the request, or refuse and answer false.
    bool gatherPrimary(ModifyTeamRequest& request, ProgressRun& progress) const;
    bool gatherMac(ModifyTeamRequest& request, ProgressRun& progress) const;
    /// Nothing after a refusal.
    std::optional<MacAddress> ParseMacText(const std::wstring& text, ProgressRun& progress) const;

    const TeamRecord& m_team;
};
