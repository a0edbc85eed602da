#include "rvim5x/team/reconfigure.h"

#include "rvim5x/kernel/event_log.h"
#include "rvim5x/team/team_create.h"
#include "rvim5x/team/team_remove.h"
#include "rvim5x/team/team_start.h"

namespace {

/// Atomic because NDIS may bind as soon as the protocol is registered, before the item exists.
constinit std::atomic<RvWorkItem*> reconfiguration;

bool advance(RvBind& binding, Membership from, Membership to)
{
    return binding.membership.compare_exchange_strong(from, to);
}

void removeIfLeaving(RvBind& binding)
{
    const bool leaving = advance(binding, Membership::Leaving, Membership::Open) ||
                         advance(binding, Membership::Unbinding, Membership::Gone);
    if (leaving && binding.team)
        rvTeamRemoveBind(binding);
}

/// A member whose join has failed is not tried again until it is bound anew.
void joinIfWaiting(RvBind& binding)
{
    if (binding.membership == Membership::Member && !failed(binding.joinResult) && !binding.team)
        binding.joinResult = rvTeamNewBind(binding);
}

void startTeams()
{
    for (RvTeam* team = firstTeam(); team; team = team->next) {
        if (const NDIS_STATUS status = rvTeamStart(*team); failed(status))
            rvLog(status == NDIS_STATUS_RESOURCES ? LogEvent::LowMemory : LogEvent::ConfigurationUnreadable);
    }
}

void rvTeamReconfigWorker(void*)
{
    forEachBinding(removeIfLeaving);
    forEachBinding(joinIfWaiting);
    startTeams();
}

} // namespace

void rvTeamReconfigInit()
{
    Owned<RvWorkItem> item = allocate<RvWorkItem>();
    if (!item)
        return rvLog(LogEvent::LowMemory);
    item->initialize(rvTeamReconfigWorker, nullptr);
    reconfiguration = item.release();

    if (nextBinding(nullptr))
        reconfiguration.load()->request();
}

void rvTeamReconfigFree()
{
    if (const Owned<RvWorkItem> item{reconfiguration.exchange(nullptr)})
        item->waitUntilIdle();
}

void rvTeamReconfigRequest()
{
    if (RvWorkItem* item = reconfiguration)
        item->requestAndWait();
}
