// The team's link, as the virtual adapters see it. Up to DISPATCH_LEVEL, no spin lock held.
#pragma once

#include "rvim5x/team/team.h"

/// Later: the member whose indication is being handled will send a status-complete of its own.
enum class StatusComplete { Later, Now };

/// To be called after anything that may have changed the team's state. Chooses who sends, and reports the link.
void rvTeamStatus(RvTeam& team, StatusComplete complete);

void rvTeamIndicateStatusComplete(RvTeam& team);
