// A team's virtual adapters come and go. PASSIVE_LEVEL, no lock held: NDIS may initialise an adapter and send it
// requests inside these calls.
#pragma once

#include "rvim5x/miniport/virtual_adapter.h"
#include "rvim5x/team/team.h"

/// Creates each adapter of "UpperBindings" that the team does not have yet, up to the first failure.
/// Reconfiguration worker only.
NDIS_STATUS rvTeamStart(RvTeam& team);

/// Takes the adapter out of its team, if it is still there. The caller holds a reference of its own.
void rvTeamRemoveVirt(RvVirt& virt);
