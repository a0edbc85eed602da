#include "rvim5x/team/team_join.h"

#include "rvim5x/kernel/event_log.h"
#include "rvim5x/lacp/lacp.h"
#include "rvim5x/protocol/bind_timer.h"
#include "rvim5x/team/compatibility.h"
#include "rvim5x/team/distribution.h"
#include "rvim5x/team/member_sync.h"

namespace {

bool isConfiguredPrimary(const RvTeam& team, const RvBind& member)
{
    return !member.guidName.empty() && team.config.primaryGuid.text().starts_with(member.guidName);
}

NDIS_STATUS refuseOnLimit(RvBind& member, JoinStatus reason)
{
    member.joinStatus = reason;
    rvLog(LogEvent::JoinFailedOnLimit);
    return NDIS_STATUS_FAILURE;
}

NDIS_STATUS syncOrUndo(const RvTeam& team, const CommonSettings& settings, RvBind& member)
{
    NDIS_OID failedOid = noOid;
    const NDIS_STATUS status = rvTeamBindSync(team, settings, member, failedOid);
    if (failed(status)) {
        member.joinStatus = JoinStatus::SyncFailed;
        rvTeamBindUndoSync(settings, member);
        rvLogJoinFailedOnProperty(failedOid, status);
    }
    return status;
}

NDIS_STATUS rvTeamBindInit(const RvTeam& team, const CommonSettings& settings, RvBind& member)
{
    const NDIS_STATUS status = rvTeamBindCompatible(team, member);
    return failed(status) ? status : syncOrUndo(team, settings, member);
}

CommonSettings currentSettings(RvTeam& team)
{
    MutexGuard guard(team.settingsLock);
    return team.settings.common;
}

/// Enters a member that has been given these settings, after catching up with any change since.
NDIS_STATUS admit(RvTeam& team, RvBind& member, const CommonSettings& given)
{
    MutexGuard guard(team.settingsLock);
    const CommonSettings& settings = team.settings.common;
    if (settings.version != given.version) {
        rvTeamBindUndoSync(given, member);
        if (const NDIS_STATUS status = syncOrUndo(team, settings, member); failed(status))
            return status;
    }

    enterTeam(team, member);
    if (team.lacp && failed(addLacpPort(team, member, currentAddressOf(member)))) {
        leaveTeam(team, member);
        rvTeamBindUndoSync(settings, member);
        return NDIS_STATUS_FAILURE;
    }
    if (isConfiguredPrimary(team, member)) {
        SpinGuard roles(team.lock);
        team.preferredPrimary = &member;
    }
    return NDIS_STATUS_SUCCESS;
}

void setTeam(RvBind& member, RvTeam* team)
{
    SpinGuard guard(member.lock);
    member.team = team;
}

} // namespace

NDIS_STATUS rvTeamJoin(RvTeam& team, RvBind& member)
{
    if (team.members.full())
        return refuseOnLimit(member, JoinStatus::LowResources);

    // From a copy, so that a slow newcomer holds up neither the team's requests nor the filters of a failover.
    const CommonSettings settings = currentSettings(team);
    NDIS_STATUS status = rvTeamBindInit(team, settings, member);
    if (!failed(status))
        status = admit(team, member, settings);
    if (failed(status))
        return status;

    distributeIfSwitchIndependent(team, member);
    pushFilterIfSwitchIndependent(team);
    return NDIS_STATUS_SUCCESS;
}

void enterTeam(RvTeam& team, RvBind& member)
{
    member.heldTeam = Ref<RvTeam>(&team);

    SpinGuard guard(team.lock);
    if (team.members.empty())
        team.preferredPrimary = team.activeMember = &member;
    team.members.append(&member);
    setTeam(member, &team);
}

void leaveTeam(RvTeam& team, RvBind& member)
{
    SpinGuard guard(team.lock);
    team.members.remove(&member);
    setTeam(member, nullptr);
    stopAnnouncing(member);
}

NDIS_STATUS addLacpPort(RvTeam& team, RvBind& member, const MacAddress& source)
{
    if (failed(rv8023adPortAdd(*team.lacp, source, member)))
        return refuseOnLimit(member, JoinStatus::LacpPortRefused);
    return NDIS_STATUS_SUCCESS;
}
