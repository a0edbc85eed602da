#include "rvim5x/team/failover.h"

#include "rvim5x/kernel/event_log.h"
#include "rvim5x/miniport/virtual_adapter.h"
#include "rvim5x/protocol/bind_timer.h"
#include "rvim5x/team/distribution.h"

#include <utility>

namespace {

bool neverFailsBack(const RvTeamConfig& config)
{
    return config.type != TeamType::SwitchIndependent && (!config.failsBack || config.connectionOffload);
}

/// The preferred primary when it is up or nobody is; else the fastest member that is up, where one that can adopt
/// the team's address wins a tie, and after that the active member does.
RvBind& bestMember(const RvTeam& team)
{
    if (isUp(*team.preferredPrimary))
        return *team.preferredPrimary;

    const auto rank = [](const RvBind* member) { return std::pair(member->params.linkSpeed, member->directBind); };
    RvBind* best = isUp(*team.activeMember) ? team.activeMember : nullptr;
    for (RvBind* member : team.members) {
        if (isUp(*member) && (!best || rank(member) > rank(best)))
            best = member;
    }
    return best ? *best : *team.preferredPrimary;
}

LogEvent switchEvent(const RvTeam& team, const RvBind& successor)
{
    if (&successor != team.preferredPrimary)
        return LogEvent::FailedOver;
    return isUp(successor) ? LogEvent::FailedBack : LogEvent::PrimaryRestoredWithoutLink;
}

/// 0 when no virtual adapter has one.
Ipv4Address firstIpv4Address(const RvTeam& team)
{
    for (const RvVirt* virt : team.virtuals) {
        if (!virt->ipv4Addresses.empty())
            return virt->ipv4Addresses[0];
    }
    return 0;
}

void switchTo(RvTeam& team, RvBind& successor)
{
    rvLog(switchEvent(team, successor));
    // What the former member has left to announce would draw the team's traffic back to its switch port.
    stopAnnouncing(*team.activeMember);
    team.activeMember = &successor;

    pushFilterIfSwitchIndependent(team);
    if (const Ipv4Address address = firstIpv4Address(team); address != 0)
        startAnnouncing(successor, address);
}

} // namespace

void rvTeamFailover(RvTeam& team)
{
    const bool activeIsUp = isUp(*team.activeMember);
    RvBind& candidate = activeIsUp && neverFailsBack(team.config) ? *team.activeMember : bestMember(team);
    const bool candidateIsUp = isUp(candidate);

    if (&candidate == team.activeMember) {
        if (!candidateIsUp && !team.noMemberUp)
            rvLog(LogEvent::NoMemberForFailover);
    } else if (!activeIsUp || !isHeldDown(candidate)) {
        switchTo(team, candidate);
    }
    team.noMemberUp = !candidateIsUp;
}

void rvTeam8023adRebalance(RvTeam& team)
{
    uint64_t bestSpeed = 0;
    team.activeLag = nullptr;
    for (const RvTeamLag& lag : team.lags) {
        if (const uint64_t speed = totalSpeed(lag); speed > bestSpeed) {
            bestSpeed = speed;
            team.activeLag = &lag;
        }
    }
    if (team.activeLag && !isUp(*team.activeMember))
        team.activeMember = team.activeLag->members[0];
}

uint64_t totalSpeed(const RvTeamLag& lag)
{
    uint64_t speed = 0;
    for (const RvBind* member : lag.members)
        speed += member->params.linkSpeed;
    return speed;
}
