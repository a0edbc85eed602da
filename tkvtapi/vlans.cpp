#include "tkvtapi/vlans.h"

#include "tkvtapi/adapter_family.h"
#include "tkvtapi/eligibility.h"
#include "tkvtapi/team_rules.h"
#include "tkvtapi/tkvt_adapters.h"
#include "tkvtapi/tkvt_create_team.h"
#include "tkvtapi/tkvt_delete_team.h"
#include "tkvtapi/tkvtapi.h"

#include <cstdio>

using enum tkvt_result_t;

namespace {

/// The candidate may itself be one of the team's records.
tkvt_result_t checkFitsTeam(const TeamRecord& team, const VirtualRecord& candidate)
{
    for (const VirtualRecord& existing : team.virtuals) {
        if (&existing == &candidate)
            continue;
        if (const auto result = checkVirtualsDiffer(existing, candidate); result != Success)
            return result;
    }
    return Success;
}

tkvt_result_t submitVirtual(IRvNotify& notify, const TeamRecord& team, const VirtualRecord& added)
{
    if (team.virtuals.count >= maxTeamVirtuals)
        return TooManyVlans;
    const auto list = listOfOne<VirtualsList>(added);
    return list ? callResult(notify.RvUiAddVirtuals(&team, list.get()), VirtualChangeFailed) : AllocationFailed;
}

tkvt_result_t createVlanTeam(IRvNotify& notify, const AdapterRecord& adapter)
{
    const auto request = allocate<CreateTeamRequest>();
    if (!request)
        return AllocationFailed;
    copyText(request->name, textOf(adapter.displayName));
    request->type = TeamType::Vlan;
    request->distribution = DistributionType::AutoSelect;
    request->members[0] = adapter.guid;
    request->memberCount = 1;
    return tkvt_do_create_team(notify, *request);
}

/// Destroys the team again when it cannot have its virtual adapter.
tkvt_result_t addToNewVlanTeam(IRvNotify& notify, const GUID& adapter, const VirtualRecord& added)
{
    const tkvt_result_t result = withTeams(notify, [&](const TeamsList& teams) {
        const TeamRecord* team =
            findRecord(teams, [&](const TeamRecord& listed) { return listed.members.items[0].guid == adapter; });
        if (!team)
            return VirtualChangeFailed;
        const tkvt_result_t submitted = submitVirtual(notify, *team, added);
        if (submitted != Success)
            tkvt_destroy_team(notify, *team);
        return submitted;
    });
    return result == TeamsListFailed ? VirtualChangeFailed : result;
}

tkvt_result_t addToLoneAdapter(IRvNotify& notify, const GUID& guid, const VirtualRecord& added)
{
    const tkvt_result_t created = withAdapters(notify, Adapters::Free, [&](const AdaptersList& freeAdapters) {
        const AdapterRecord* adapter = findByGuid(freeAdapters, guid);
        if (!adapter)
            return AdapterNotPresent;
        if (!isMakersAdapter(*adapter) || hasOutdatedDriver(*adapter) || !added.tagged)
            return VlanNotSupported;
        return createVlanTeam(notify, *adapter);
    });
    return created == Success ? addToNewVlanTeam(notify, guid, added) : created;
}

tkvt_result_t tkvt_do_add_vlan(IRvNotify& notify, const GUID& target, bool onAdapter, uint32_t vlanId,
                               const wchar_t* name, bool untagged)
{
    if (vlanId > maxVlanId)
        return InvalidVlanId;
    VirtualRecord added{};
    if (name && *name)
        copyText(added.name, name);
    else
        _snwprintf(added.name, maxNameLength, L"Vlan%d", vlanId);
    added.tagged = !untagged;
    added.vlanId = vlanId;
    return onAdapter ? addToLoneAdapter(notify, target, added) : addVirtual(notify, target, added);
}

} // namespace

tkvt_result_t addVirtual(IRvNotify& notify, const GUID& team, const VirtualRecord& added)
{
    return withTeam(notify, team, [&](const TeamRecord& record, const TeamsList&) {
        const tkvt_result_t result = checkFitsTeam(record, added);
        return result == Success ? submitVirtual(notify, record, added) : result;
    });
}

tkvt_result_t removeVirtual(IRvNotify& notify, const GUID& team, const VirtualRecord& removed)
{
    const auto list = listOfOne<VirtualsList>(removed);
    return list ? callResult(notify.RvUiRemoveVirtuals(&team, list.get()), VirtualChangeFailed) : AllocationFailed;
}

tkvt_result_t tkvt_do_modify_vlan(IRvNotify& notify, const GUID& team, const GUID& virtualAdapter, const wchar_t* name,
                                  uint32_t tagged, uint32_t vlanId)
{
    return withTeam(notify, team, [&](TeamRecord& record, const TeamsList&) {
        VirtualRecord* changed = findByGuid(record.virtuals, virtualAdapter);
        if (!changed)
            return VirtualNotPresent;
        if (vlanId > maxVlanId)
            return InvalidVlanId;
        if (name)
            copyText(changed->name, name);
        if (tagged <= 1)
            changed->tagged = tagged;
        changed->vlanId = vlanId;
        if (const auto result = checkFitsTeam(record, *changed); result != Success)
            return result;
        const auto list = listOfOne<VirtualsList>(*changed);
        return list ? callResult(notify.RvUiModifyVirtuals(&team, list.get()), VirtualChangeFailed) : AllocationFailed;
    });
}

tkvt_result_t tkvt_add_vlan(const GUID* target, uint32_t onAdapter, uint32_t vlanId, const wchar_t* name,
                            int32_t untagged)
{
    return changeConfiguration(VirtualChangeFailed, [&](IRvNotify& notify) {
        return tkvt_do_add_vlan(notify, *target, onAdapter != 0, vlanId, name, untagged != 0);
    });
}

tkvt_result_t tkvt_modify_vlan(const GUID* team, const GUID* virtualAdapter, const wchar_t* name, uint32_t tagged,
                               uint32_t vlanId)
{
    return changeConfiguration(VirtualChangeFailed, [&](IRvNotify& notify) {
        return tkvt_do_modify_vlan(notify, *team, *virtualAdapter, name, tagged, vlanId);
    });
}

tkvt_result_t tkvt_remove_virtual(const GUID* team, const GUID* virtualAdapter)
{
    return changeTeam(*team, VirtualChangeFailed, [&](IRvNotify& notify, const TeamRecord& record, const TeamsList&) {
        const VirtualRecord* removed = findByGuid(record.virtuals, *virtualAdapter);
        return removed ? removeVirtual(notify, *team, *removed) : VirtualNotPresent;
    });
}
