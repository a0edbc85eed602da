#pragma once

#include "tkvtmfc/team_dialogs/team_settings_dialog.h"
#include "winclass/list_ctrl.h"
#include "winclass/rich_edit_ctrl.h"

#include <set>

/// The free adapters, with check boxes. Row i is adapter i of the global list.
class CListCtrl_Adapters : public CListCtrl {
public:
    void FillAdapters() const;
};

/// Collects a new team and creates it. The global lists must not be refilled while it is open.
class CDialog_CreateTeam : public CDialog_TeamSettings {
public:
    CDialog_CreateTeam(const CWnd& page, CStatusBar_Progress& statusBar);
    ~CDialog_CreateTeam() override;

private:
    MessageMap GetMessageMap() const override;
    void DoDataExchange() override;
    bool OnInitDialog() override;

    void OnLvnItemchangedAdapters(const NMLISTVIEW& change);
    void OnBnClickedTeamType(UINT id);
    void OnPrimaryChanged();
    void OnBnClickedAdvanced();
    void OnBnClickedOk();

    void proposeName() const;
    /// The checked rows whose adapters can lead the team, as their connections are now.
    std::set<int> leadingRows() const;
    void FillMacCombo();
    void FillPrimaryCombo();

    /// False, after a message, when the name is taken.
    bool CheckExistingTeams() const;
    void GetUnteamedAdaptersAndCreateTeam();
    /// These two fill their share of the request. False keeps the dialog open.
    bool gatherSettings(CreateTeamRequest& request, ProgressRun& progress) const;
    bool gatherProperties(CreateTeamRequest& request) const;

    CListCtrl_Adapters m_adapters;
    CRichEditCtrl m_description;
    /// The rows whose check was accepted.
    std::set<int> m_checkedRows;
};
