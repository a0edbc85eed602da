#pragma once

#include "rvim5x/team/team.h"

/// Chooses the active member of a failsafe or switch-independent team. Team lock held.
void rvTeamFailover(RvTeam& team);

/// Chooses the aggregator that an 802.3ad team sends over: the one with the most bandwidth. Team lock held.
void rvTeam8023adRebalance(RvTeam& team);

uint64_t totalSpeed(const RvTeamLag& lag);
