#include "lab/netcfg/driver_update.h"

#include "lab/machine/control.h"
#include "lab/netcfg/driver_registry.h"

#include <cstring>

namespace lab {
namespace {

/// A member may have left the machine, as a partition does that is switched off.
bool isPresent(const GUID& adapter)
{
    const std::vector<PciDevice> devices = pciDevices();
    return findByGuid(devices, adapter) != nullptr;
}

void unbind(const AdapterRecord& member)
{
    if (isPresent(member.guid))
        unbindAdapter(member.guid);
}

/// Last member first: the first gave the team its address, and the driver would form the team again without it.
void stopTeam(const TeamRecord& team)
{
    for (uint32_t index = team.members.size(); index > 0; --index)
        unbind(team.members.items[index - 1]);
}

/// The driver reads a virtual adapter's VLAN only when it starts the adapter.
void stopChangedParts(const TeamRecord& before, const TeamRecord& after)
{
    for (const AdapterRecord& member : before.members) {
        if (!findByGuid(after.members, member.guid))
            unbind(member);
    }
    for (const VirtualRecord& adapter : before.virtuals) {
        const VirtualRecord* now = findByGuid(after.virtuals, adapter.guid);
        if (!now || now->tagged != adapter.tagged || now->vlanId != adapter.vlanId)
            removeVirtualAdapter(adapter.guid);
    }
}

void startTeam(const TeamRecord& team)
{
    for (const AdapterRecord& member : team.members) {
        if (isPresent(member.guid))
            bindAdapter(member.guid);
    }
}

/// The teams that the other list does not hold as they are, or that are to be formed anew.
Teams changedTeams(const Teams& teams, const Teams& others, const std::vector<GUID>& formedAnew)
{
    Teams changed;
    std::ranges::copy_if(teams, std::back_inserter(changed), [&](const TeamRecord& team) {
        const TeamRecord* other = findByGuid(others, team.guid);
        return !other || std::memcmp(other, &team, sizeof team) != 0 || std::ranges::count(formedAnew, team.guid) > 0;
    });
    return changed;
}

} // namespace

void updateDriver(const Teams& before, const Teams& after, const std::vector<GUID>& formedAnew)
{
    const Teams oldTeams = changedTeams(before, after, formedAnew);
    const Teams newTeams = changedTeams(after, before, formedAnew);

    for (const TeamRecord& team : oldTeams) {
        const TeamRecord* successor = findByGuid(newTeams, team.guid);
        if (!successor || successor->members.count == 0 || std::ranges::count(formedAnew, team.guid) > 0)
            stopTeam(team);
    }

    // Every unbind makes the driver read the keys again, so they are complete before the next one.
    std::ranges::for_each(oldTeams, deleteTeamKeys);
    std::ranges::for_each(newTeams, writeTeamKeys);

    for (const TeamRecord& team : oldTeams) {
        if (const TeamRecord* successor = findByGuid(newTeams, team.guid))
            stopChangedParts(team, *successor);
    }
    std::ranges::for_each(newTeams, startTeam);
    reconfigure();
}

} // namespace lab
