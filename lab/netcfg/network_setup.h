// What tests and the lab's programs may do to the network configuration, behind the product's back.
#pragma once

#include <string>

namespace lab {

/// Removes every team from the configuration and from the driver, and gives the adapters their default properties.
void removeAllTeams();

/// Sets the "DriverVersion" of the older family's adapters, until the machine or its hardware restarts.
void setOlderDriverVersion(const std::wstring& version);
/// What the default machine has.
inline constexpr wchar_t defaultOlderDriverVersion[] = L"1.0.2.0";

} // namespace lab
