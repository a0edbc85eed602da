// The tour's team, as the teaming API and the driver report it. Failures are thrown as std::runtime_error.
#pragma once

#include "tkvtapi/tkvtapi.h"

#include <functional>
#include <optional>
#include <string>

namespace tour {

inline constexpr wchar_t teamName[] = L"Demo team";

/// Throws "<action>: <the code's text>" for anything but success.
void check(tkvt_result_t result, const std::string& action);

/// Throws "<expectation>, but it did not happen" after a generous time.
void waitUntil(const std::string& expectation, const std::function<bool()>& condition);

/// The team as it is configured, if it is.
std::optional<TeamRecord> findTeam();

/// The driver's status reply; none while the driver does not run the team.
std::optional<TeamInfoReply> askDriver(const TeamRecord& team);

/// The member that the driver says is carrying the traffic, or null.
const AdapterRecord* activeMember(const TeamRecord& team);

/// Waits until the driver runs the team with all its members and virtual adapters, and prints what it reports.
void showStatus(const TeamRecord& team);

} // namespace tour
