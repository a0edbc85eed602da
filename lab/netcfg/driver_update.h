#pragma once

#include "lab/netcfg/team_store.h"

namespace lab {

/// Takes the teaming driver from one configuration to another: its registry keys, its bindings and its virtual
/// adapters. The driver reads a team's settings only when it forms the team, so the teams in `formedAnew` lose all
/// their members for a moment. The others carry on wherever they have not changed.
void updateDriver(const Teams& before, const Teams& after, const std::vector<GUID>& formedAnew);

} // namespace lab
