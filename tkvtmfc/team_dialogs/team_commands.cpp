// The commands of the teams tree's context menu. Each tests the selected item itself, whatever the menu offered.
#include "tkvtmfc/teams/teams_tree.h"

#include "tkvtapi/tkvtapi.h"
#include "tkvtmfc/frame/message_boxes.h"
#include "tkvtmfc/team_dialogs/config_vlan_dialog.h"
#include "tkvtmfc/team_dialogs/create_team_dialog.h"
#include "tkvtmfc/team_dialogs/input_rules.h"
#include "tkvtmfc/team_dialogs/modify_team_dialog.h"
#include "tkvtmfc/teams/resource.h"
#include "winclass/file_dialog.h"

namespace {

constexpr wchar_t invalidSelectionText[] = L"Invalid selection. Try again.";
constexpr wchar_t restoredText[] = L"Team restoration is complete";
constexpr wchar_t configFileExtension[] = L"rvs";

/// Runs the action with the page's busy flag held, or tells the user that another command has it.
template <typename Action>
void runCommand(const CWnd& tree, Action action)
{
    if (const BusyScope busy{g_TheApp.dwIsBusy})
        action();
    else
        showError(tree, teamingBusyText);
}

/// As runCommand, on the selected item. Whatever the outcome, the tree then shows the teams as they are.
template <typename Action>
void changeTeams(CTreeCtrl_TeamsAndAdapters& tree, Action action)
{
    runCommand(tree, [&] {
        action(tree.selectedEntry());
        tree.UpdateGlobalTeamsAndAdapters();
    });
}

/// For the removal of the last member or the last virtual adapter.
void offerTeamDeletion(const CWnd& tree, const TeamRecord& team, const wchar_t* question, const ProgressRun& progress)
{
    if (!askQuestion(tree, question))
        return;
    progress.step(L"Deleting the team");
    reportResult(tree, tkvt_delete_team(&team.guid, 1));
}

void removeMember(const CWnd& tree, const TeamRecord& team, const AdapterRecord& member, const ProgressRun& progress)
{
    progress.step(L"Removing Adapter");
    if (team.members.count <= 1) {
        offerTeamDeletion(tree, team, L"Deleting this adapter will result into deletion of the team. Proceed? ",
                          progress);
        return;
    }

    progress.step(L"Checking team integrity");
    if (const wchar_t* refusal = removalRefusal(team, member)) {
        showError(tree, refusal);
        return;
    }
    progress.step(L"Removing adapter");
    if (reportResult(tree, tkvt_remove_adapter_from_team(&team.guid, &member.guid)))
        progress.step(L"Adapter Removed");
}

void removeVirtual(const CWnd& tree, const TeamRecord& team, const VirtualRecord& vlan, const ProgressRun& progress)
{
    progress.step(L"Removing Virtual");
    if (team.virtuals.count <= 1) {
        offerTeamDeletion(tree, team,
                          L"Deleting this virtual will result in deletion of the team. Do you want to proceed? ",
                          progress);
        return;
    }
    progress.step(L"Removing virtual");
    reportResult(tree, tkvt_remove_virtual(&team.guid, &vlan.guid));
}

/// Empty where the result's own text serves.
const wchar_t* addMemberFailureText(tkvt_result_t result)
{
    if (result == tkvt_result_t::CnaMember)
        return L"This team does not support CNA adapters";
    return result == tkvt_result_t::PartitionMember ? L"NIC Partitions from same physical NIC can not be teamed" : L"";
}

std::optional<std::wstring> chooseFile(const CWnd& tree, CFileDialog::Purpose purpose, DWORD flags,
                                       const wchar_t* filter)
{
    const ProgressPause pause;
    return CFileDialog(purpose, configFileExtension, flags, filter, tree).DoModal();
}

/// Answers what to tell the user once the tree shows the restored teams; null when none were restored.
const wchar_t* restoreFromFile(const CWnd& tree, const ProgressRun& progress)
{
    if (!askQuestion(tree, L"Restoring earlier configuration will destroy current settings. \nDo you want to proceed?"))
        return nullptr;
    const auto path = chooseFile(tree, CFileDialog::Purpose::Open, 0, L"All Files (*.*) ||");
    if (!path)
        return nullptr;

    progress.step(L"Applying saved setting ...");
    const tkvt_result_t result = tkvt_restore_team_config(path->c_str());
    if (result == tkvt_result_t::Success || result == tkvt_result_t::RebootRequired) {
        progress.step(restoredText);
        return result == tkvt_result_t::Success ? restoredText : rebootRequiredText;
    }
    showError(tree, result == tkvt_result_t::FileCorrupted
                        ? L"File integrity failed. Restoration from this file is not possible"
                        : L"Restore operation failed. File may not be valid.");
    return nullptr;
}

} // namespace

void CTreeCtrl_TeamsAndAdapters::OnCmdCreateTeam()
{
    changeTeams(*this, [&](const TreeItemInfo&) { CDialog_CreateTeam(GetParent(), m_statusBar).DoModal(); });
}

void CTreeCtrl_TeamsAndAdapters::OnCmdModifyTeam()
{
    changeTeams(*this, [&](const TreeItemInfo& selected) {
        if (selected.context != ItemContext::Team)
            showError(*this, L"Invalid selection. Please select valid team.");
        else if (selected.team->type == TeamType::Vlan)
            showError(*this, L"It is not possible to modify a team of type 'vlan'");
        else
            CDialog_ModifyTeam(GetParent(), m_statusBar, *selected.team).DoModal();
    });
}

void CTreeCtrl_TeamsAndAdapters::OnCmdReloadTeam()
{
    changeTeams(*this, [&](const TreeItemInfo& selected) {
        const ProgressRun progress(m_statusBar);
        if (selected.context != ItemContext::Team) {
            showError(*this, L"Reload is not allowed on this device");
            return;
        }
        progress.step(L"Reloading team");
        if (reportResult(*this, tkvt_reload_team(&selected.team->guid)))
            progress.step(L"Finished");
    });
}

void CTreeCtrl_TeamsAndAdapters::OnCmdDeleteTeam()
{
    changeTeams(*this, [&](const TreeItemInfo& selected) {
        const ProgressRun progress(m_statusBar);
        if (selected.context != ItemContext::Team) {
            askQuestion(*this, L"Invalid team selection. Try again.");
        } else if (askQuestion(*this, L"This operation cannot be undone. Proceed?")) {
            progress.step(L"Preparing to delete team");
            progress.step(L"Deleting ...");
            reportResult(*this, tkvt_delete_team(&selected.team->guid, 1));
        }
    });
}

void CTreeCtrl_TeamsAndAdapters::OnCmdAddToTeam(UINT command)
{
    changeTeams(*this, [&](const TreeItemInfo& selected) {
        ProgressRun progress(m_statusBar);
        progress.step(L"Gathering information");
        if (selected.context != ItemContext::FreeAdapter) {
            showError(*this, invalidSelectionText);
            return;
        }
        progress.step(L"Adding adapter to team");
        const tkvt_result_t result =
            tkvt_add_adapter_to_team(&m_menuTeams[command - ID_TEAM_1], &selected.adapter->guid);
        progress.end();
        reportResult(*this, result, addMemberFailureText(result));
    });
}

void CTreeCtrl_TeamsAndAdapters::OnCmdRemoveFromTeam()
{
    changeTeams(*this, [&](const TreeItemInfo& selected) {
        const ProgressRun progress(m_statusBar);
        if (selected.context == ItemContext::Member)
            removeMember(*this, *selected.team, *selected.adapter, progress);
        else if (selected.context == ItemContext::Virtual)
            removeVirtual(*this, *selected.team, *selected.virtualAdapter, progress);
        else
            showMessage(*this, invalidSelectionText, MB_YESNO | MB_ICONHAND);
    });
}

void CTreeCtrl_TeamsAndAdapters::OnCmdAddVlan()
{
    runCommand(*this, [&] {
        const TreeItemInfo selected = selectedEntry();
        if (selected.context == ItemContext::Team) {
            CDialog_ConfigVlan(GetParent(), m_statusBar, *selected.team).DoModal();
        } else if (selected.context == ItemContext::FreeAdapter) {
            CDialog_ConfigVlan(GetParent(), m_statusBar, *selected.adapter).DoModal();
        } else {
            showError(*this, L"Invalid selection. Try again");
            return;
        }
        UpdateGlobalTeamsAndAdapters();
    });
}

void CTreeCtrl_TeamsAndAdapters::OnCmdModifyVlan()
{
    runCommand(*this, [&] {
        const TreeItemInfo selected = selectedEntry();
        if (selected.context != ItemContext::Virtual) {
            showError(*this, L"Modify not allowed on this device");
            return;
        }
        CDialog_ConfigVlan(GetParent(), m_statusBar, *selected.team, selected.virtualAdapter).DoModal();
        UpdateGlobalTeamsAndAdapters();
    });
}

void CTreeCtrl_TeamsAndAdapters::OnCmdSaveToFile()
{
    runCommand(*this, [&] {
        ProgressRun progress(m_statusBar);
        const auto path = chooseFile(*this, CFileDialog::Purpose::Save, OFN_OVERWRITEPROMPT,
                                     L"RV Setup Files (*.rvs) | *.rvs | All Files (*.*) | *.* ||");
        if (!path)
            return;
        progress.step(L"Saving vlan teaming configuration");
        const bool saved = tkvt_save_team_config(path->c_str()) == tkvt_result_t::Success;
        progress.end();
        showMessage(*this,
                    saved ? L"Vlan and teaming data stored successfully"
                          : L"Save operation failed. Please select a different file",
                    MB_ICONINFORMATION);
    });
}

void CTreeCtrl_TeamsAndAdapters::OnCmdRestoreFromFile()
{
    runCommand(*this, [&] {
        ProgressRun progress(m_statusBar);
        const wchar_t* outcome = restoreFromFile(*this, progress);
        progress.end();
        UpdateGlobalTeamsAndAdapters();
        if (outcome)
            showMessage(*this, outcome, MB_ICONINFORMATION);
    });
}

void CTreeCtrl_TeamsAndAdapters::OnCmdRefresh()
{
    if (const BusyScope busy{g_TheApp.dwIsBusy})
        UpdateGlobalTeamsAndAdapters();
}
