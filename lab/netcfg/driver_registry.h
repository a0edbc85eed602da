// The registry keys that the teaming driver and the adapters read. Failures are thrown as std::runtime_error.
#pragma once

#include "tkvtapi/records.h"

namespace lab {

/// The team's key, the keys of its virtual adapters and of its bindings, and its properties in every member.
void writeTeamKeys(const TeamRecord& team);

/// The members keep their properties.
void deleteTeamKeys(const TeamRecord& team);

/// Deletes the keywords of an adapter, or the VLAN values of a virtual adapter.
void deleteParameters(const GUID& adapter);

} // namespace lab
