// Further members join a team. Reconfiguration worker only.
#pragma once

#include "rvim5x/team/team.h"

/// A failure is logged, and leaves team and member as they were but for the member's join status.
NDIS_STATUS rvTeamJoin(RvTeam& team, RvBind& member);

// Steps that creation and removal share with the join. The team's settingsLock is held.

/// The first member to enter is the preferred primary and active.
void enterTeam(RvTeam& team, RvBind& member);
/// The member must hold no role in the team any more. It keeps the team alive until rvProtBindDrain.
void leaveTeam(RvTeam& team, RvBind& member);
/// A failure is logged, and becomes the member's join status.
NDIS_STATUS addLacpPort(RvTeam& team, RvBind& member, const MacAddress& source);
