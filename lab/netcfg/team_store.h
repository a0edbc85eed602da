// The teams that have been applied.
#pragma once

#include "tkvtapi/record_lists.h"

#include <vector>

namespace lab {

using Teams = std::vector<TeamRecord>;

Teams loadTeams();
void storeTeams(const Teams& teams);

/// The team that the adapter is a member of, or null.
const TeamRecord* teamOf(const Teams& teams, const GUID& adapter);

} // namespace lab
