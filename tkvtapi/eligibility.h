// Which adapters the installed drivers allow in a team. Each test of an older adapter reads the registry again.
#pragma once

#include "tkvtapi/records.h"

/// Of the older family, with a driver that is too old for teaming: it may join no team.
bool hasOutdatedDriver(const AdapterRecord& adapter);

/// A team needs one eligible member, and only such a member can be its preferred primary.
bool isEligible(const AdapterRecord& adapter);
