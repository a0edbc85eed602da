// The rules that every team obeys, whether it is created, modified or read from a file. Calls no system function.
#pragma once

#include "tkvtapi/records.h"
#include "tkvtapi/result.h"

#include <span>
#include <string_view>

using WideText = std::basic_string_view<WideChar>;

/// The type, and those modes that a team of this type uses.
tkvt_result_t checkModes(const TeamRecord& team);

bool isTeamNameTaken(std::span<const TeamRecord> teams, WideText name);

/// Whether two virtual adapters can be on one team.
tkvt_result_t checkVirtualsDiffer(const VirtualRecord& one, const VirtualRecord& other);

/// Cuts the name to the longest that a team may have.
void setTeamName(TeamRecord& team, WideText name);

PropertyEntry defaultProperty(const PropertyTableEntry& entry);
