#include "tkvtapi/team_rules.h"

#include "win32/fixed_text.h"

using enum tkvt_result_t;

tkvt_result_t checkModes(const TeamRecord& team)
{
    if (!isValidTeamType(team.type))
        return InvalidTeamType;
    if (team.type == TeamType::Vlan)
        return Success;
    if (team.type == TeamType::Failsafe)
        return team.failback < FailbackType::NotApplicable ? Success : InvalidFailbackType;
    if (team.type == TeamType::Dynamic8023ad && team.lacpMode > LacpMode::Passive)
        return InvalidLacpMode;
    if (team.type == TeamType::SwitchIndependent && team.distribution == DistributionType::None)
        return InvalidDistributionType;
    return team.distribution < DistributionType::NotApplicable ? Success : InvalidDistributionType;
}

bool isTeamNameTaken(std::span<const TeamRecord> teams, WideText name)
{
    return std::any_of(teams.begin(), teams.end(), [&](const TeamRecord& team) { return textOf(team.name) == name; });
}

tkvt_result_t checkVirtualsDiffer(const VirtualRecord& one, const VirtualRecord& other)
{
    if (one.vlanId == other.vlanId)
        return VlanIdExists;
    if (textOf(one.name) == textOf(other.name))
        return VlanNameExists;
    return one.tagged || other.tagged ? Success : UntaggedVlanExists;
}

void setTeamName(TeamRecord& team, WideText name)
{
    copyText(team.name, name.substr(0, maxNameLength));
}

PropertyEntry defaultProperty(const PropertyTableEntry& entry)
{
    PropertyEntry property{};
    property.id = entry.id;
    copyText(property.keyword, entry.keyword);
    property.value = entry.defaultValue;
    return property;
}
