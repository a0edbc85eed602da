// A team's modes and limits. The numbers are stored in the registry and in saved configurations.
#pragma once

#include <cstdint>

enum class TeamType : uint32_t {
    None = 0,
    Failsafe = 1,
    Static8023ad = 2,
    Dynamic8023ad = 3,
    Vlan = 4,
    SwitchIndependent = 5,
};

enum class FailbackType : uint32_t { None = 0, PreferredPrimary = 1, AutoSelect = 2, NotApplicable = 3 };
enum class DistributionType : uint32_t { None = 0, AutoSelect = 1, MacAddress = 2, NotApplicable = 3 };
enum class LacpMode : uint32_t { Active = 0, Passive = 1 };

inline constexpr uint32_t maxTeamMembers = 16;
inline constexpr uint32_t maxTeamVirtuals = 64;
inline constexpr uint32_t maxDelaySeconds = 299;

constexpr bool isValidTeamType(TeamType type)
{
    return type >= TeamType::Failsafe && type <= TeamType::SwitchIndependent;
}

constexpr bool is8023ad(TeamType type)
{
    return type == TeamType::Static8023ad || type == TeamType::Dynamic8023ad;
}
