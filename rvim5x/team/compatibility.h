#pragma once

#include "rvim5x/team/team.h"

/// Whether the adapter can do everything that the team promises to the protocols. A mismatch is logged and becomes
/// the member's join status.
NDIS_STATUS rvTeamBindCompatible(const RvTeam& team, RvBind& member);
