#pragma once

#include "rvim5x/team/team.h"

/// Puts a binding into the team that it names, which is created when it is the first to name it. A failure is
/// logged and leaves the binding in no team, with its join status set. Reconfiguration worker only.
NDIS_STATUS rvTeamNewBind(RvBind& binding);
