/*
 * Creates a team's virtual adapters from the stored list of names, and takes them out again. For
 * each name without an adapter it builds one, puts it into the team's list and only then asks NDIS
 * to initialise it. The list is read and changed under the team's spin lock, which is released
 * before NDIS is called. Being in the list is worth one counted reference, taken on joining and
 * dropped on removal.
 */
#include "rvim5x/team/team_start.h"

#include "rvim5x/kernel/event_log.h"
#include "rvim5x/miniport/miniport.h"

namespace {

// Counted up without a lock, which holds as long as the reconfiguration worker alone creates
// adapters. The first context is 1, so none is null.
uintptr_t lastSerialNumber;

bool hasVirtualAdapter(RvTeam& team, Text name)
{
    SpinGuard guard(team.lock);
    return std::any_of(team.virtuals.begin(), team.virtuals.end(),
                       [&](const RvVirt* virt) { return virt->instanceName.text() == name; });
}

/// False when the team is full.
bool addToTeam(RvTeam& team, RvVirt& virt)
{
    SpinGuard guard(team.lock);
    virt.isFirst = team.virtuals.empty();
    if (!team.virtuals.add(virt))
        return false;
    addReference(virt);
    return true;
}

NDIS_STATUS rvTeamVirtCreate(RvTeam& team, Text name)
{
    if (hasVirtualAdapter(team, name))
        return NDIS_STATUS_SUCCESS;

    const auto virt = Ref<RvVirt>::adopt(allocate<RvVirt>().release());
    if (!virt || !virt->instanceName.assign(name))
        return NDIS_STATUS_RESOURCES;
    virt->traceName.assign(name);
    virt->deviceContext = reinterpret_cast<NDIS_HANDLE>(++lastSerialNumber);
    virt->team = Ref<RvTeam>(&team);
    if (!addToTeam(team, *virt)) {
        // Failing would cost a new team all its adapters for the sake of one too many.
        rvLog(LogEvent::InvalidConfiguration);
        return NDIS_STATUS_SUCCESS;
    }

    NDIS_STRING instance = ndisString(virt->instanceName.text());
    const NDIS_STATUS status = NdisIMInitializeDeviceInstanceEx(rvVirtDriverHandle(), &instance, virt->deviceContext);
    if (failed(status)) {
        rvVirtCancelIfNotStarted(*virt);
        // Undoes addToTeam. The reference in virt keeps the adapter alive until this function
        // returns.
        rvTeamRemoveVirt(*virt);
        return status;
    }
    rvVirtRestart(*virt);
    return NDIS_STATUS_SUCCESS;
}

bool takeFromTeam(RvTeam& team, RvVirt& virt)
{
    SpinGuard guard(team.lock);
    return team.virtuals.remove(virt);
}

} // namespace

NDIS_STATUS rvTeamStart(RvTeam& team)
{
    TeamKey key;
    Text names;
    NDIS_STATUS status = key.open(team.name.text());
    if (!failed(status))
        status = key.values().readStrings(u"UpperBindings", names);

    for (Text name = firstString(names); !failed(status) && !name.empty(); name = firstString(names)) {
        status = rvTeamVirtCreate(team, name);
        // Steps over the name and its terminator. Should the last name lack one, 5 characters left
        // and a name of 5 remove 5, not 6.
        names.remove_prefix(std::min(name.size() + 1, names.size()));
    }
    return status;
}

void rvTeamRemoveVirt(RvVirt& virt)
{
    // Only the call that finds the adapter in the list drops the list's reference, so a second
    // removal does nothing.
    if (takeFromTeam(*virt.team, virt))
        dropReference(virt);
}
