#include "rvim5x/team/team.h"

#include "rvim5x/miniport/virtual_adapter.h"

namespace {

constinit SpinLock teamListLock;
constinit LinkedList<RvTeam> teamList;

} // namespace

void addReference(RvTeam& team)
{
    ++team.references;
}

void dropReference(RvTeam& team)
{
    if (--team.references == 0)
        PoolDeleter()(&team);
}

void rvTeamRssCapsDump(const RvTeam& team)
{
    RV_TRACE(Information, RVDBG_TEAM, "%s: RSS %d, flags %#x, %u messages, %u queues", team.traceName.text(),
             team.config.rss, team.rss.flags, team.rss.interruptMessages, team.rss.receiveQueues);
}

RvTeam* firstTeam()
{
    return teamList.first();
}

void rvTeamPublish(RvTeam& team)
{
    SpinGuard guard(teamListLock);
    teamList.append(team);
}

void rvTeamUnpublish(RvTeam& team)
{
    SpinGuard guard(teamListLock);
    teamList.remove(team);
}

Ref<RvVirt> findVirtualAdapter(const void* deviceContext)
{
    SpinGuard listGuard(teamListLock);
    for (RvTeam* team = teamList.first(); team; team = team->next) {
        SpinGuard guard(team->lock);
        for (RvVirt* virt : team->virtuals) {
            if (virt->deviceContext == deviceContext)
                return Ref<RvVirt>(virt);
        }
    }
    return {};
}
