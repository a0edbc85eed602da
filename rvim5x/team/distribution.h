// The distribution entries: one for each 802.3ad aggregator, or the single one of a switch-independent team.
// Up to DISPATCH_LEVEL. But for pushFilterIfSwitchIndependent, no spin lock may be held: a change is reported upwards.
#pragma once

#include "rvim5x/team/team.h"

/// Does nothing for a member that has left the team or is down.
void rvTeamDistPortAdd(RvTeam& team, RvBind& member, uint32_t aggregatorId);
void rvTeamDistPortDel(RvTeam& team, RvBind& member);

void distributeIfSwitchIndependent(RvTeam& team, RvBind& member);

/// Only the active member of a switch-independent team listens, so its filters follow every change of roles.
void pushFilterIfSwitchIndependent(RvTeam& team);
