#pragma once

#include "common/command_header.h"
#include "rvim5x/team/team.h"

/// Answers a command record, which holds at least its header, in place. NDIS_STATUS_NOT_ACCEPTED for a command that
/// is not the teaming driver's. In the team's OID worker, with its settingsLock held.
NDIS_STATUS rvTeamNicOid(RvTeam& team, Bytes record);
