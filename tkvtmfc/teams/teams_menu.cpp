// The context menu of the teams tree, and the way from its commands to their handlers.

#include "tkvtmfc/teams/resource.h"
#include "tkvtmfc/teams/teams_tree.h"
#include "winclass/menu.h"

namespace {

constexpr UINT addToTeamPosition = 7;

void EnableTreeMenuItems(const CMenu& menu, ItemContext context)
{
    using enum ItemContext;
    for (const UINT command : {ID_CREATE_TEAM, ID_SAVE_TO_FILE, ID_RESTORE_FROM_FILE})
        menu.EnableMenuItem(command, context == Root);
    for (const UINT command : {ID_DELETE_TEAM, ID_MODIFY_TEAM, ID_RELOAD_TEAM})
        menu.EnableMenuItem(command, context == Team);
    menu.EnableSubMenu(addToTeamPosition, context == FreeAdapter);
    menu.EnableMenuItem(ID_REMOVE_FROM_TEAM, context == Member || context == Virtual);
    menu.EnableMenuItem(ID_ADD_VLAN, context == Team || context == FreeAdapter);
    menu.EnableMenuItem(ID_MODIFY_VLAN, context == Virtual);
}

/// A menu would take a single ampersand for the mark of an access key.
std::wstring menuLabel(std::wstring_view name)
{
    std::wstring label;
    for (const wchar_t character : name)
        label.append(character == L'&' ? 2 : 1, character);
    return label;
}

} // namespace

MessageMap CTreeCtrl_TeamsAndAdapters::GetMessageMap() const
{
    using Tree = CTreeCtrl_TeamsAndAdapters;
    static constexpr MessageMapEntry entries[] = {
        onMessage<&Tree::OnContextMenu>(WM_CONTEXTMENU),
        onReflectedNotify<&Tree::OnNMRclick>(NM_RCLICK),
        onCommand<&Tree::OnCmdCreateTeam>(ID_CREATE_TEAM),
        onCommand<&Tree::OnCmdSaveToFile>(ID_SAVE_TO_FILE),
        onCommand<&Tree::OnCmdRestoreFromFile>(ID_RESTORE_FROM_FILE),
        onCommand<&Tree::OnCmdDeleteTeam>(ID_DELETE_TEAM),
        onCommand<&Tree::OnCmdModifyTeam>(ID_MODIFY_TEAM),
        onCommand<&Tree::OnCmdReloadTeam>(ID_RELOAD_TEAM),
        onCommandRange<&Tree::OnCmdAddToTeam>(ID_TEAM_1, ID_TEAM_16),
        onCommand<&Tree::OnCmdRemoveFromTeam>(ID_REMOVE_FROM_TEAM),
        onCommand<&Tree::OnCmdAddVlan>(ID_ADD_VLAN),
        onCommand<&Tree::OnCmdModifyVlan>(ID_MODIFY_VLAN),
        onCommand<&Tree::OnCmdRefresh>(ID_REFRESH),
    };
    return entries;
}

void CTreeCtrl_TeamsAndAdapters::OnContextMenu(WPARAM, LPARAM position)
{
    const auto target = GetMenuTarget(position);
    if (!target || g_TheApp.dwIsBusy)
        return;
    SelectItem(target->item);

    const CMenu menu(IDR_TEAMS_MENU);
    EnableTreeMenuItems(menu, selectedEntry().context);
    FillAddToTeamMenu(menu);
    menu.TrackPopupMenu(target->at, *this);
}

LRESULT CTreeCtrl_TeamsAndAdapters::OnNMRclick()
{
    SendMessage(WM_CONTEXTMENU, GetSafeHwnd(), GetMessagePos());
    return TRUE;
}

void CTreeCtrl_TeamsAndAdapters::FillAddToTeamMenu(const CMenu& menu)
{
    for (UINT slot = 0; slot < maxTeams; ++slot) {
        // The slots beyond the list's count are cleared, so they have no name.
        const TeamRecord& team = g_TheApp.pGlobalTeamsList->items[slot];
        m_menuTeams[slot] = team.guid;
        if (team.name[0] == L'\0' || team.type == TeamType::Vlan)
            menu.DeleteMenu(ID_TEAM_1 + slot);
        else
            menu.SetMenuItemText(ID_TEAM_1 + slot, menuLabel(team.name));
    }
}
