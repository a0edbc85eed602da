#include "rvim5x/team/team_remove.h"

#include "rvim5x/kernel/event_log.h"
#include "rvim5x/lacp/lacp.h"
#include "rvim5x/miniport/miniport.h"
#include "rvim5x/team/distribution.h"
#include "rvim5x/team/member_sync.h"
#include "rvim5x/team/team_join.h"
#include "rvim5x/team/team_start.h"
#include "rvim5x/team/team_status.h"

#include <utility>

namespace {

/// The fastest of the other members, where any that can adopt the team's address beats any that cannot.
RvBind* successorOf(const RvTeam& team, const RvBind& leaving)
{
    const auto rank = [](const RvBind* member) { return std::pair(member->directBind, member->params.linkSpeed); };
    RvBind* best = nullptr;
    for (RvBind* member : team.members) {
        if (member != &leaving && (!best || rank(member) > rank(best)))
            best = member;
    }
    return best;
}

/// True when the team has another active member now.
bool handOver(RvTeam& team, RvBind& leaving)
{
    SpinGuard guard(team.lock);
    if (team.preferredPrimary == &leaving)
        team.preferredPrimary = successorOf(team, leaving);
    if (team.activeMember != &leaving)
        return false;

    team.activeMember = team.preferredPrimary;
    team.noMemberUp = !isUp(*team.activeMember);
    rvLog(team.noMemberUp ? LogEvent::PrimaryRestoredWithoutLink : LogEvent::FailedOver);
    return true;
}

/// The member is down by now, so no failover can give it a role again. True when the active member has changed.
bool takeOut(RvTeam& team, RvBind& member)
{
    MutexGuard settings(team.settingsLock);
    const bool activeChanged = handOver(team, member);
    leaveTeam(team, member);
    return activeChanged;
}

void shrinkTeam(RvTeam& team, RvBind& member)
{
    rv8023adPortDel(member);
    member.transmitOpen = false;
    member.receiveOpen = false;
    if (team.config.type == TeamType::SwitchIndependent)
        rvTeamDistPortDel(team, member);

    rvTeamStatus(team, StatusComplete::Now);

    // The traffic moves first, and nothing is held while the member answers: it may be slow to.
    if (takeOut(team, member)) {
        pushFilterIfSwitchIndependent(team);
        rvTeamStatus(team, StatusComplete::Now);
    }
    rvTeamBindDesync(member);
}

Ref<RvVirt> firstVirtualAdapter(RvTeam& team)
{
    SpinGuard guard(team.lock);
    return Ref<RvVirt>(team.virtuals.empty() ? nullptr : *team.virtuals.begin());
}

bool holds(RvTeam& team, RvVirt& virt)
{
    SpinGuard guard(team.lock);
    return team.virtuals.contains(virt);
}

void destroyVirtualAdapter(RvTeam& team, RvVirt& virt)
{
    rvVirtCancelIfNotStarted(virt);
    waitUntil([&] { return virt.state != VirtState::Initialising; });

    if (virt.state == VirtState::Failed)
        return rvTeamRemoveVirt(virt);

    // Halt takes the adapter out of the team, whether it runs inside this call or the system has begun it already.
    if (virt.state == VirtState::Initialised)
        NdisIMDeInitializeDeviceInstance(virt.handle);
    waitUntil([&] { return !holds(team, virt); });
}

/// With no member in a role, status passes do nothing: the teardown causes no failover.
void dismissMembers(RvTeam& team)
{
    {
        SpinGuard guard(team.lock);
        team.preferredPrimary = team.activeMember = nullptr;
        team.activeLag = nullptr;
    }
    while (!team.members.empty()) {
        RvBind& member = *team.members[0];
        rv8023adPortDel(member);
        if (team.lifecycle == TeamLifecycle::Failed)
            rvTeamBindUndoSync(team.settings.common, member);
        else
            rvTeamBindDesync(member);
        leaveTeam(team, member);
        rvProtBindDrain(member);
    }
}

} // namespace

void rvTeamRemoveBind(RvBind& member)
{
    RvTeam& team = *member.team;
    RV_TRACE(Information, RVDBG_TEAM, "%s leaves %s", member.traceName.text(), team.traceName.text());

    const bool ownsAddress = team.address == member.permanentAddress;
    if (ownsAddress)
        rvLog(LogEvent::MemberRemoved);
    if (ownsAddress || team.members.size() == 1)
        rvTeamDestroy(team);
    else
        shrinkTeam(team, member);
}

void rvTeamDestroy(RvTeam& team)
{
    const auto existence = Ref<RvTeam>::adopt(&team);

    while (const Ref<RvVirt> virt = firstVirtualAdapter(team))
        destroyVirtualAdapter(team, *virt);
    rvTeamUnpublish(team);
    {
        MutexGuard settings(team.settingsLock);
        dismissMembers(team);
    }
    if (team.lacp)
        rv8023adTeamDel(*std::exchange(team.lacp, nullptr));
    team.oids.waitUntilIdle();
}
