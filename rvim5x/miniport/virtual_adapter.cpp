#include "rvim5x/miniport/virtual_adapter.h"

#include "rvim5x/team/team_status.h"

void addReference(RvVirt& virt)
{
    ++virt.references;
}

void dropReference(RvVirt& virt)
{
    if (--virt.references == 0)
        PoolDeleter()(&virt);
}

void rvVirtRestart(RvVirt& virt)
{
    {
        SpinGuard guard(virt.team->lock);
        virt.running = virt.state != VirtState::Halting;
    }
    rvTeamStatus(*virt.team, StatusComplete::Now);
}

void rvVirtStatus(RvVirt& virt, const TeamLink& link)
{
    if (virt.indicatedLink == link)
        return;
    virt.indicatedLink = link;
    NdisMIndicateStatus(virt.handle, link.connected ? NDIS_STATUS_MEDIA_CONNECT : NDIS_STATUS_MEDIA_DISCONNECT, nullptr,
                        0);
    virt.statusCompleteOwed = true;
}

void rvVirtStatusComplete(RvVirt& virt)
{
    if (std::exchange(virt.statusCompleteOwed, false))
        NdisMIndicateStatusComplete(virt.handle);
}
