#pragma once

#include "tkvtapi/records.h"
#include "tkvtapi/result.h"
#include "tkvtmfc/frame/progress.h"
#include "winclass/dialog.h"

/// Adds a VLAN to a team or to a lone adapter, or modifies one. The records must outlive the dialog.
class CDialog_ConfigVlan : public CDialog {
public:
    /// Modifies the team's VLAN; without one, adds a VLAN to the team.
    CDialog_ConfigVlan(const CWnd& page, CStatusBar_Progress& statusBar, const TeamRecord& team,
                       const VirtualRecord* vlan = nullptr);
    CDialog_ConfigVlan(const CWnd& page, CStatusBar_Progress& statusBar, const AdapterRecord& loneAdapter);

private:
    MessageMap GetMessageMap() const override;
    bool OnInitDialog() override;
    void OnBnClickedOk();

    /// A team has one untagged VLAN at most, and a lone adapter none.
    bool mayBeUntagged() const;
    tkvt_result_t apply(uint32_t vlanId, bool tagged, const ProgressRun& progress) const;

    CStatusBar_Progress& m_statusBar;
    GUID m_target;
    const TeamRecord* m_team = nullptr;    ///< Null when the target is a lone adapter.
    const VirtualRecord* m_vlan = nullptr; ///< Null when a VLAN is added.
};
