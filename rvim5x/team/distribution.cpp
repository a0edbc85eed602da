#include "rvim5x/team/distribution.h"

#include "rvim5x/kernel/event_log.h"
#include "rvim5x/team/team_status.h"

namespace {

constexpr uint32_t switchIndependentAggregatorId = 26;

template <typename Test>
RvTeamLag* findLag(RvTeam& team, Test test)
{
    RvTeamLag* found = std::find_if(std::begin(team.lags), std::end(team.lags), test);
    return found != std::end(team.lags) ? found : nullptr;
}

void addToLag(RvTeam& team, RvBind& member, uint32_t aggregatorId)
{
    SpinGuard guard(team.lock);
    // Looking under the lock orders this against the removal that follows every loss of link.
    if (!team.members.contains(&member) || !isUp(member))
        return;

    RvTeamLag* lag = findLag(team, [&](const RvTeamLag& entry) { return entry.aggregatorId == aggregatorId; });
    if (!lag)
        lag = findLag(team, [](const RvTeamLag& entry) { return entry.members.empty(); });
    if (!lag)
        return rvLog(LogEvent::NoDistributionEntry);

    lag->aggregatorId = aggregatorId;
    if (!lag->members.contains(&member))
        lag->members.append(&member);
}

void removeFromLags(RvTeam& team, RvBind& member)
{
    SpinGuard guard(team.lock);
    for (RvTeamLag& lag : team.lags)
        lag.members.remove(&member);
}

} // namespace

void rvTeamDistPortAdd(RvTeam& team, RvBind& member, uint32_t aggregatorId)
{
    addToLag(team, member, aggregatorId);
    rvTeamStatus(team, StatusComplete::Now);
}

void rvTeamDistPortDel(RvTeam& team, RvBind& member)
{
    removeFromLags(team, member);
    rvTeamStatus(team, StatusComplete::Now);
}

void distributeIfSwitchIndependent(RvTeam& team, RvBind& member)
{
    if (team.config.type == TeamType::SwitchIndependent)
        rvTeamDistPortAdd(team, member, switchIndependentAggregatorId);
}

void pushFilterIfSwitchIndependent(RvTeam& team)
{
    if (team.config.type == TeamType::SwitchIndependent)
        team.oids.defer(Setting::Filter);
}
