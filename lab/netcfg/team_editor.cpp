#include "lab/netcfg/team_editor.h"

#include "lab/netcfg/adapters.h"
#include "lab/netcfg/connections.h"
#include "lab/netcfg/driver_update.h"
#include "lab/netcfg/probed_call.h"
#include "lab/netcfg/property_table.h"
#include "win32/fixed_text.h"

#include <objbase.h>

#include <utility>

namespace lab {
namespace {

GUID newGuid()
{
    GUID guid{};
    CoCreateGuid(&guid);
    return guid;
}

template <typename Record, uint32_t Capacity>
bool appendIfRoom(CountedList<Record, Capacity>& list, const Record& record)
{
    if (list.count == Capacity)
        return false;
    append(list, record);
    return true;
}

/// Zeroes the freed place: a saved configuration holds the whole list.
template <typename Record, uint32_t Capacity>
bool erase(CountedList<Record, Capacity>& list, const GUID& guid)
{
    Record* record = findByGuid(list, guid);
    if (!record)
        return false;
    std::copy(record + 1, list.end(), record);
    list.items[--list.count] = {};
    return true;
}

bool addVirtual(TeamRecord& team, VirtualRecord adapter)
{
    adapter.guid = newGuid();
    return appendIfRoom(team.virtuals, adapter);
}

void setPrimary(TeamRecord& team, const AdapterRecord* member)
{
    team.primarySet = member != nullptr;
    team.primary = member ? *member : AdapterRecord{};
}

void takeSettings(TeamRecord& team, const TeamRecord& wanted)
{
    team.type = wanted.type;
    copyText(team.name, textOf(wanted.name));
    team.failback = wanted.failback;
    team.distribution = wanted.distribution;
    team.lacpMode = wanted.lacpMode;
    team.failbackDelay = wanted.failbackDelay;
    team.macSet = wanted.macSet;
    team.mac = wanted.mac;
    setPrimary(team, wanted.primarySet ? findByGuid(team.members, wanted.primary.guid) : nullptr);
}

bool connectionsAreMarked(const MembersList& members)
{
    return std::ranges::all_of(connections(), [&](const Connection& connection) {
        const AdapterRecord* member = findByGuid(members, connection.guid);
        const uint32_t down = connection.status == NCS_HARDWARE_DISABLED;
        return !member || (member->connectionUp == !down && member->connectionDown == down &&
                           member->connectionDownRepeated == down);
    });
}

} // namespace

/// Runs the change on a copy of the team, and keeps the copy if the change answers true.
template <typename Change>
HRESULT TeamEditor::edit(const GUID& team, Change change)
{
    TeamRecord* record = findByGuid(m_teams, team);
    if (!record)
        return E_INVALIDARG;
    TeamRecord copy = *record;
    if (!change(copy))
        return E_INVALIDARG;
    *record = copy;
    m_changed = true;
    return S_OK;
}

const TeamRecord* TeamEditor::find(const GUID& team) const
{
    return findByGuid(m_teams, team);
}

AdaptersList TeamEditor::freeAdapters() const
{
    AdaptersList adapters{};
    for (const AdapterRecord& adapter : presentAdapters()) {
        if (!teamOf(m_teams, adapter.guid))
            append(adapters, adapter);
    }
    return adapters;
}

bool TeamEditor::admit(TeamRecord& team, const GUID& adapter) const
{
    const AdaptersList adapters = freeAdapters();
    const AdapterRecord* record = findByGuid(adapters, adapter);
    return record && !findByGuid(team.members, adapter) && appendIfRoom(team.members, *record);
}

HRESULT TeamEditor::create(const TeamRecord& wanted)
{
    TeamRecord team{};
    team.guid = newGuid();
    team.properties = defaultProperties();
    if (m_teams.size() == maxTeams || !updateProperties(team.properties, wanted.properties))
        return E_INVALIDARG;

    for (const AdapterRecord& member : wanted.members) {
        if (probedCall("AdmitMember", [] { return S_OK; }) == S_OK && !admit(team, member.guid))
            return E_INVALIDARG;
    }
    takeSettings(team, wanted);
    if (team.type != TeamType::Vlan) {
        VirtualRecord untagged{};
        copyText(untagged.name, textOf(team.name));
        addVirtual(team, untagged);
    }
    m_teams.push_back(team);
    m_changed = true;
    return S_OK;
}

HRESULT TeamEditor::modify(const TeamRecord& wanted)
{
    return edit(wanted.guid, [&](TeamRecord& team) {
        takeSettings(team, wanted);
        m_formedAnew.push_back(team.guid);
        return true;
    });
}

HRESULT TeamEditor::setProperties(const GUID& team, const PropertyList& changes)
{
    const HRESULT result = edit(team, [&](TeamRecord& record) { return updateProperties(record.properties, changes); });
    if (result == S_OK)
        m_formedAnew.push_back(team);
    return result;
}

HRESULT TeamEditor::destroy(const GUID& team)
{
    const TeamRecord* record = find(team);
    if (!record)
        return E_INVALIDARG;
    m_teams.erase(m_teams.begin() + (record - m_teams.data()));
    m_changed = true;
    return S_OK;
}

HRESULT TeamEditor::reload(const MembersList& members)
{
    const TeamRecord* team = members.count > 0 ? teamOf(m_teams, members.items[0].guid) : nullptr;
    if (!team || !connectionsAreMarked(members))
        return E_INVALIDARG;
    m_formedAnew.push_back(team->guid);
    m_changed = true;
    return S_OK;
}

HRESULT TeamEditor::addMembers(const GUID& team, const AdaptersList& adapters)
{
    return edit(team, [&](TeamRecord& record) {
        return std::ranges::all_of(adapters, [&](const AdapterRecord& added) { return admit(record, added.guid); });
    });
}

HRESULT TeamEditor::removeMembers(const GUID& team, const AdaptersList& adapters)
{
    return edit(team, [&](TeamRecord& record) {
        const bool found =
            std::ranges::all_of(adapters, [&](const AdapterRecord& gone) { return erase(record.members, gone.guid); });
        setPrimary(record, findByGuid(record.members, record.primary.guid));
        return found;
    });
}

HRESULT TeamEditor::addVirtuals(const GUID& team, const VirtualsList& virtuals)
{
    return edit(team, [&](TeamRecord& record) {
        return std::ranges::all_of(virtuals, [&](const VirtualRecord& added) { return addVirtual(record, added); });
    });
}

HRESULT TeamEditor::modifyVirtuals(const GUID& team, const VirtualsList& virtuals)
{
    return edit(team, [&](TeamRecord& record) {
        for (const VirtualRecord& wanted : virtuals) {
            VirtualRecord* adapter = findByGuid(record.virtuals, wanted.guid);
            if (!adapter)
                return false;
            *adapter = wanted;
        }
        return true;
    });
}

HRESULT TeamEditor::removeVirtuals(const GUID& team, const VirtualsList& virtuals)
{
    return edit(team, [&](TeamRecord& record) {
        return std::ranges::all_of(virtuals,
                                   [&](const VirtualRecord& gone) { return erase(record.virtuals, gone.guid); });
    });
}

void TeamEditor::apply()
{
    if (!std::exchange(m_changed, false))
        return;
    const Teams before = loadTeams();
    storeTeams(m_teams);
    updateDriver(before, m_teams, std::exchange(m_formedAnew, {}));
}

} // namespace lab
