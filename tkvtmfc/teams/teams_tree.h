#pragma once

#include "tkvtmfc/frame/application.h"
#include "tkvtmfc/frame/progress.h"
#include "winclass/tree_ctrl.h"

#include <array>
#include <functional>
#include <vector>

class CMenu;

/// Where an item stands, which decides what its context menu offers.
enum class ItemContext { Root, Team, TeamFolder, FreeAdapter, Member, Virtual };

enum class Folder { None, Teams, VirtualAdapters, PhysicalAdapters, OwnAdapters, OtherVendors };

/// What an item of the teams tree stands for. The pointers lead into the global lists, and hold until the next refill.
struct TreeItemInfo {
    ItemContext context = ItemContext::Root;
    Folder folder = Folder::None;                  ///< Root and TeamFolder.
    const TeamRecord* team = nullptr;              ///< Team, Member and Virtual.
    const AdapterRecord* adapter = nullptr;        ///< FreeAdapter and Member.
    const VirtualRecord* virtualAdapter = nullptr; ///< Virtual.
};

/// The teams, adapters and virtual adapters of the machine. It owns the team commands.
class CTreeCtrl_TeamsAndAdapters : public CTreeCtrl {
public:
    /// showSelection is called at the end of every successful rebuild.
    CTreeCtrl_TeamsAndAdapters(CStatusBar_Progress& statusBar, std::function<void()> showSelection)
        : m_statusBar(statusBar), m_showSelection(std::move(showSelection))
    {
    }

    /// Refills the global lists and rebuilds the tree, in a progress run of its own. The caller holds dwIsBusy.
    void UpdateGlobalTeamsAndAdapters();
    /// The selected item; with none, a root.
    TreeItemInfo selectedEntry() const;

private:
    MessageMap GetMessageMap() const override;

    // Building: teams_tree.cpp
    HTREEITEM insertEntry(const TreeItemInfo& entry, const std::wstring& text, HTREEITEM parent, int image);
    HTREEITEM insertFolder(Folder folder, const wchar_t* text, HTREEITEM parent);
    HTREEITEM InsertTeamItem(const TeamRecord& team, HTREEITEM parent);
    void InsertMemberItem(const AdapterRecord& member, const TeamRecord& team, bool bound, HTREEITEM parent);
    void InsertVirtualItem(const VirtualRecord& record, const TeamRecord& team, HTREEITEM parent);
    void InsertTeamBranch(const TeamRecord& team, HTREEITEM parent);
    void insertVirtuals(const TeamRecord& team, HTREEITEM parent);
    void insertLists(HTREEITEM teams, HTREEITEM ownAdapters, HTREEITEM otherVendors);
    struct ItemKey;
    HTREEITEM FindItemByKey(const ItemKey& key, HTREEITEM first) const;

    // The context menu: teams_menu.cpp
    void OnContextMenu(WPARAM, LPARAM position);
    LRESULT OnNMRclick();
    void FillAddToTeamMenu(const CMenu& menu);

    // The commands: team_dialogs/team_commands.cpp
    void OnCmdCreateTeam();
    void OnCmdDeleteTeam();
    void OnCmdAddToTeam(UINT command);
    void OnCmdRemoveFromTeam();
    void OnCmdAddVlan();
    void OnCmdModifyVlan();
    void OnCmdReloadTeam();
    void OnCmdSaveToFile();
    void OnCmdRestoreFromFile();
    void OnCmdModifyTeam();
    void OnCmdRefresh();

    CStatusBar_Progress& m_statusBar;
    std::function<void()> m_showSelection;
    /// An item's data is its index here.
    std::vector<TreeItemInfo> m_entries;
    /// As of the last rebuild.
    Connections m_connections;
    /// The team behind the command ID_TEAM_1 + i, as the last context menu showed it.
    std::array<GUID, maxTeams> m_menuTeams{};
};
