// Members leave, and teams end. Reconfiguration worker only.
#pragma once

#include "rvim5x/team/team.h"

/// Takes a member out of its team. The team ends with its last member, and with the one whose address it uses;
/// the others then form it anew.
void rvTeamRemoveBind(RvBind& member);

/// Ends a team, however far its creation came, and drops the reference that stood for its existence.
void rvTeamDestroy(RvTeam& team);
