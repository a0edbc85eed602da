/*
 * Works out a team's link and passes it on to the running virtual adapters. An update chooses the
 * senders by team type and stores the link under the team's spin lock. Reporting copies the link
 * and the adapters under the same lock, and calls the adapters after releasing it. The flags in
 * team.report let one caller at a time report, while requests that arrive meanwhile are merged
 * into one more round.
 */
#include "rvim5x/team/team_status.h"

#include "rvim5x/kernel/event_log.h"
#include "rvim5x/miniport/virtual_adapter.h"
#include "rvim5x/team/failover.h"

#include <utility>

namespace {

TeamLink noLink(const RvTeam& team)
{
    return {false, team.firstMemberParams.linkSpeed};
}

TeamLink linkOver(const RvTeam& team, const RvBind& member)
{
    return isUp(member) ? TeamLink{true, member.params.linkSpeed} : noLink(team);
}

TeamLink linkOverActiveLag(const RvTeam& team)
{
    return team.activeLag ? TeamLink{true, totalSpeed(*team.activeLag)} : noLink(team);
}

/// A VLAN team has no failover to log, so its link is logged instead.
TeamLink loggedLink(const RvTeam& team)
{
    const TeamLink link = linkOver(team, *team.preferredPrimary);
    // Compared with the link stored by the last update, so a change is logged once and a repeat
    // not at all.
    if (link.connected != team.link.connected)
        rvLog(link.connected ? LogEvent::LinkUp : LogEvent::LinkDown);
    return link;
}

TeamLink chooseSenders(RvTeam& team)
{
    switch (team.config.type) {
    case TeamType::Dynamic8023ad:
        rvTeam8023adRebalance(team);
        return linkOverActiveLag(team);
    case TeamType::SwitchIndependent:
        rvTeamFailover(team);
        // A group without any speed does not count as active, and linkOverActiveLag then gives no
        // link.
        team.activeLag = totalSpeed(team.lags[0]) != 0 ? &team.lags[0] : nullptr;
        return linkOverActiveLag(team);
    case TeamType::Failsafe:
        rvTeamFailover(team);
        return linkOver(team, *team.activeMember);
    default:
        return loggedLink(team);
    }
}

struct Report {
    TeamLink link;
    bool complete;
    BoundedList<RvVirt*, maxTeamVirtuals> adapters; ///< Each is counted in its indicationsOutstanding.
};

/// False when nothing is left to report, which ends the caller's turn.
bool takeReport(RvTeam& team, Report& report)
{
    SpinGuard guard(team.lock);
    // With a request pending, running stays true for another round. With none, it turns false
    // under the same lock that takeTurn uses, so no request can fall between the last look and the
    // end of the turn.
    team.report.running = std::exchange(team.report.again, false);
    if (!team.report.running)
        return false;

    report.link = team.link;
    report.complete = std::exchange(team.report.complete, false);
    for (RvVirt* virt : team.virtuals) {
        if (virt->running && virt->state == VirtState::Initialised) {
            // Raised under the lock and lowered by reportOnce after its last call to the adapter,
            // which covers the time when the lock is not held.
            ++virt->indicationsOutstanding;
            report.adapters.append(virt);
        }
    }
    return true;
}

/// False when another caller is reporting already, and will report again.
bool takeTurn(RvTeam& team, StatusComplete complete)
{
    SpinGuard guard(team.lock);
    team.report.again = true;
    // Merged, not assigned: a Later that follows a Now must not cancel the completion still owed.
    team.report.complete |= complete == StatusComplete::Now;
    return !std::exchange(team.report.running, true);
}

bool reportOnce(RvTeam& team)
{
    Report report;
    if (!takeReport(team, report))
        return false;
    for (RvVirt* virt : report.adapters) {
        rvVirtStatus(*virt, report.link);
        if (report.complete)
            rvVirtStatusComplete(*virt);
        --virt->indicationsOutstanding;
    }
    return true;
}

void reportLink(RvTeam& team, StatusComplete complete)
{
    for (bool myTurn = takeTurn(team, complete); myTurn;)
        myTurn = reportOnce(team);
}

void updateLink(RvTeam& team)
{
    SpinGuard guard(team.lock);
    // loggedLink dereferences this member. Without one the team keeps the link it had.
    if (team.preferredPrimary)
        team.link = chooseSenders(team);
}

} // namespace

void rvTeamStatus(RvTeam& team, StatusComplete complete)
{
    updateLink(team);
    reportLink(team, complete);
}

void rvTeamIndicateStatusComplete(RvTeam& team)
{
    reportLink(team, StatusComplete::Now);
}
