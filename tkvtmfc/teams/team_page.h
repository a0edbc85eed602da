#pragma once

#include "tkvtmfc/frame/management_page.h"
#include "tkvtmfc/teams/team_data_tree.h"
#include "tkvtmfc/teams/teams_tree.h"
#include "win32/com_initialization.h"

/// The "Team Management" page.
class CPropertyPage4 : public CPropertyPage_Management {
public:
    CPropertyPage4();

private:
    MessageMap GetMessageMap() const override;
    void DoDataExchange() override;
    bool OnInitDialog() override;

    bool activate() override;
    void deactivate() override;
    void refresh() override;
    /// Answers why the page cannot be used, or an empty text once it counts as the active one.
    std::wstring claimInstance();
    std::wstring checkNotifyObjectVersion() const;
    void initialiseComIfNeeded();

    void OnTvnSelchangedTreeTeams();
    void ShowSelectedItemData();
    void OnNMDblclkTreeTeamData();
    void editTeamProperty(const TeamRecord& team, HTREEITEM row, uint32_t id);

    std::optional<ComInitialization> m_com;
    CTreeCtrl_TeamsAndAdapters ctlTeamsTree;
    CTreeCtrl_TeamData ctlTeamDataTree;
};
