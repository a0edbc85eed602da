// Giving a member the team's settings, and taking them away again. PASSIVE_LEVEL.
#pragma once

#include "common/vendor_oids.h"
#include "rvim5x/team/team.h"

/// Stops at the first setting that the member refuses, and names its OID; a refused task offload is logged instead.
NDIS_STATUS rvTeamBindSync(const RvTeam& team, const CommonSettings& settings, RvBind& member, NDIS_OID& failedOid);
/// Takes back whatever rvTeamBindSync has set, however far that came.
void rvTeamBindUndoSync(const CommonSettings& settings, RvBind& member);
/// Silences a member that leaves, and has it return to its own address.
void rvTeamBindDesync(RvBind& member);

NDIS_STATUS rvTeamBindOffloadSet(const RvTeam& team, RvBind& member);
/// Succeeds at once where the member cannot adopt an address, or the team's type does not share one.
NDIS_STATUS giveTeamAddress(const RvTeam& team, RvBind& member);
