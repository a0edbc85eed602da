#include "tkvtmfc/teams/teams_tree.h"

#include "tkvtapi/eligibility.h"
#include "tkvtapi/tkvtapi.h"
#include "tkvtmfc/frame/device_images.h"
#include "tkvtmfc/frame/message_boxes.h"
#include "tkvtmfc/frame/texts.h"
#include "tkvtmfc/teams/device_queries.h"

#include <cstring>
#include <mutex>

/// What tells an item again after a refill. An adapter keeps its key when it joins or leaves a team.
struct CTreeCtrl_TeamsAndAdapters::ItemKey {
    explicit ItemKey(const TreeItemInfo& entry) : folder(entry.folder), isTeam(entry.context == ItemContext::Team)
    {
        if (entry.adapter)
            guid = entry.adapter->guid;
        else if (entry.virtualAdapter)
            guid = entry.virtualAdapter->guid;
        else if (entry.team)
            guid = entry.team->guid;
    }

    bool operator==(const ItemKey&) const = default;

    Folder folder;
    bool isTeam;
    GUID guid{};
};

namespace {

tkvt_result_t refillGlobalLists()
{
    static std::mutex refreshLock;
    const std::lock_guard guard(refreshLock);

    std::memset(g_TheApp.pGlobalTeamsList.get(), 0, sizeof(TeamsList));
    const tkvt_result_t result = tkvt_get_teams(g_TheApp.pGlobalTeamsList.get());
    if (result != tkvt_result_t::Success)
        return result;
    std::memset(g_TheApp.pGlobalAdaptersList.get(), 0, sizeof(AdaptersList));
    return tkvt_get_adapters(g_TheApp.pGlobalAdaptersList.get());
}

bool IsBoundInDriver(const GUID& adapter, const TeamInfoReply* team)
{
    return team && findMember(*team, adapter);
}

std::wstring refillFailureText(tkvt_result_t result)
{
    if (result == tkvt_result_t::LockNotAvailable)
        return L"Network configuration lock is not available. Close any other application using network "
               L"configuration lock and refresh teams and adapters\n";
    return formatText(L"%ls. Please try again\n", tkvt_error_text(result));
}

} // namespace

void CTreeCtrl_TeamsAndAdapters::UpdateGlobalTeamsAndAdapters()
{
    const ProgressRun progress(m_statusBar);
    m_statusBar.SetStateText(L"Refreshing");

    const ItemKey selected(selectedEntry());
    DeleteAllItems();
    m_entries.clear();
    const tkvt_result_t result = refillGlobalLists();

    HTREEITEM teams = insertFolder(Folder::Teams, L"Teams", TVI_ROOT);
    HTREEITEM ownAdapters = insertFolder(Folder::OwnAdapters, L"Tarvik Adapters", TVI_ROOT);
    HTREEITEM otherVendors = insertFolder(Folder::OtherVendors, L"Other Vendor Adapters", TVI_ROOT);
    if (result != tkvt_result_t::Success) {
        showError(*this, refillFailureText(result), L"TKZORV");
        return;
    }
    m_connections = g_TheApp.readConnections();
    insertLists(teams, ownAdapters, otherVendors);

    HTREEITEM found = FindItemByKey(selected, teams);
    SelectSetFirstVisible(teams);
    SelectItem(found ? found : teams);
    EnsureVisible(GetSelectedItem());
    m_showSelection();
}

TreeItemInfo CTreeCtrl_TeamsAndAdapters::selectedEntry() const
{
    HTREEITEM item = GetSelectedItem();
    return item ? m_entries[GetItemData(item)] : TreeItemInfo{};
}

HTREEITEM CTreeCtrl_TeamsAndAdapters::insertEntry(const TreeItemInfo& entry, const std::wstring& text, HTREEITEM parent,
                                                  int image)
{
    const auto index = static_cast<LPARAM>(m_entries.size());
    m_entries.push_back(entry);
    return InsertItem(text, parent, image, index, entry.folder == Folder::None ? TVI_SORT : TVI_LAST);
}

HTREEITEM CTreeCtrl_TeamsAndAdapters::insertFolder(Folder folder, const wchar_t* text, HTREEITEM parent)
{
    const ItemContext context = parent == TVI_ROOT ? ItemContext::Root : ItemContext::TeamFolder;
    return insertEntry({.context = context, .folder = folder}, text, parent, DeviceImage::Folder);
}

HTREEITEM CTreeCtrl_TeamsAndAdapters::InsertTeamItem(const TeamRecord& team, HTREEITEM parent)
{
    return insertEntry({.context = ItemContext::Team, .team = &team}, team.name, parent, DeviceImage::Team);
}

void CTreeCtrl_TeamsAndAdapters::InsertMemberItem(const AdapterRecord& member, const TeamRecord& team, bool bound,
                                                  HTREEITEM parent)
{
    insertEntry({.context = ItemContext::Member, .team = &team, .adapter = &member}, member.displayName, parent,
                bound ? imageOf(m_connections.statusOf(member.guid)) : DeviceImage::Unbound);
}

void CTreeCtrl_TeamsAndAdapters::InsertVirtualItem(const VirtualRecord& record, const TeamRecord& team,
                                                   HTREEITEM parent)
{
    insertEntry({.context = ItemContext::Virtual, .team = &team, .virtualAdapter = &record}, record.name, parent,
                imageOf(m_connections.statusOf(record.guid)));
}

void CTreeCtrl_TeamsAndAdapters::InsertTeamBranch(const TeamRecord& team, HTREEITEM parent)
{
    HTREEITEM item = InsertTeamItem(team, parent);
    insertVirtuals(team, insertFolder(Folder::VirtualAdapters, L"Virtual Adapters", item));

    HTREEITEM members = insertFolder(Folder::PhysicalAdapters, L"Physical Adapters", item);
    const auto reply = queryTeamInfo(team);
    for (const AdapterRecord& member : team.members)
        InsertMemberItem(member, team, IsBoundInDriver(member.guid, reply.get()), members);
    Expand(members);
    Expand(item);
}

void CTreeCtrl_TeamsAndAdapters::insertVirtuals(const TeamRecord& team, HTREEITEM parent)
{
    for (const VirtualRecord& record : team.virtuals)
        InsertVirtualItem(record, team, parent);
    Expand(parent);
}

void CTreeCtrl_TeamsAndAdapters::insertLists(HTREEITEM teams, HTREEITEM ownAdapters, HTREEITEM otherVendors)
{
    for (const TeamRecord& team : *g_TheApp.pGlobalTeamsList) {
        // To the user, a VLAN team is just an adapter with VLANs.
        if (team.type == TeamType::Vlan)
            insertVirtuals(team, InsertTeamItem(team, ownAdapters));
        else
            InsertTeamBranch(team, teams);
    }
    for (const AdapterRecord& adapter : *g_TheApp.pGlobalAdaptersList) {
        insertEntry({.context = ItemContext::FreeAdapter, .adapter = &adapter}, adapter.displayName,
                    isEligible(adapter) ? ownAdapters : otherVendors, imageOf(m_connections.statusOf(adapter.guid)));
    }
    for (HTREEITEM root : {teams, ownAdapters, otherVendors})
        Expand(root);
}

/// Depth first, through this item and its later siblings.
HTREEITEM CTreeCtrl_TeamsAndAdapters::FindItemByKey(const ItemKey& key, HTREEITEM first) const
{
    for (HTREEITEM item = first; item; item = GetNextSiblingItem(item)) {
        if (ItemKey(m_entries[GetItemData(item)]) == key)
            return item;
        if (HTREEITEM found = FindItemByKey(key, GetChildItem(item)))
            return found;
    }
    return nullptr;
}
