#include "rvim5x/protocol/link_state.h"

#include "rvim5x/protocol/bind_timer.h"
#include "rvim5x/team/distribution.h"
#include "rvim5x/team/team_status.h"

namespace {

/// False when the state is the one already known.
bool storeLinkState(RvBind& member, bool disconnected)
{
    SpinGuard guard(member.lock);
    member.linkIndicated = true;
    return member.disconnected.exchange(disconnected) != disconnected;
}

void rvProtStatus(RvTeam& team, RvBind& member, bool disconnected)
{
    if (disconnected) {
        member.linkDropped = true;
        rvTeamDistPortDel(team, member);
    } else if (!startHoldDown(member, team.config.holdDownSeconds())) {
        distributeIfSwitchIndependent(team, member);
    }
    rvTeamStatus(team, StatusComplete::Later);
}

} // namespace

void NTAPI rvProtStatus5x(NDIS_HANDLE binding, NDIS_STATUS status, void*, UINT)
{
    if (status != NDIS_STATUS_MEDIA_CONNECT && status != NDIS_STATUS_MEDIA_DISCONNECT)
        return;

    auto& member = *static_cast<RvBind*>(binding);
    const bool disconnected = status == NDIS_STATUS_MEDIA_DISCONNECT;
    if (!storeLinkState(member, disconnected))
        return;
    if (const Ref<RvTeam> team = teamOf(member))
        rvProtStatus(*team, member, disconnected);
}

void NTAPI rvProtStatusComplete5x(NDIS_HANDLE binding)
{
    if (const Ref<RvTeam> team = teamOf(*static_cast<RvBind*>(binding)))
        rvTeamIndicateStatusComplete(*team);
}
