#include "tkvtapi/eligibility.h"
#include "tkvtapi/mac_text.h"
#include "tkvtapi/member_checks.h"
#include "tkvtapi/team_rules.h"
#include "tkvtapi/tkvt_adapters.h"
#include "tkvtapi/tkvtapi.h"
#include "win32/fixed_text.h"

using enum tkvt_result_t;

namespace {

tkvt_result_t takeType(TeamRecord& team, TeamType type)
{
    if (!isValidTeamType(type))
        return InvalidTeamType;
    if (type != team.type && is8023ad(type)) {
        for (const AdapterRecord& member : team.members) {
            uint32_t cna = 0;
            uint32_t partition = 0;
            tkvt_get_cna_npar_flags(&member, &cna, &partition);
            if (const auto result = checkAggregatable(cna, partition); result != Success)
                return result;
        }
    }
    team.type = type;
    return Success;
}

tkvt_result_t takeDelay(TeamRecord& team, uint32_t seconds)
{
    team.failbackDelay = seconds;
    return seconds > maxDelaySeconds ? InvalidFailbackDelay : Success;
}

tkvt_result_t takeName(TeamRecord& team, const TeamsList& teams, WideText requested)
{
    const WideText name = requested.substr(0, maxNameLength);
    if (name.empty() || name == textOf(team.name))
        return Success;
    if (isTeamNameTaken(teams, name))
        return TeamNameExists;
    setTeamName(team, name);
    return Success;
}

tkvt_result_t takePrimary(TeamRecord& team, const GUID& guid)
{
    team.primary = {};
    team.primarySet = guid != GUID{};
    if (!team.primarySet)
        return Success;
    const AdapterRecord* member = findByGuid(team.members, guid);
    if (!member || !isEligible(*member))
        return InvalidPrimary;
    team.primary = *member;
    return Success;
}

tkvt_result_t takeMac(TeamRecord& team, const ModifyTeamRequest& request)
{
    team.mac = {};
    team.macSet = request.macGiven && !textOf(request.macText).empty();
    return team.macSet ? tkvt_parse_mac_address(textOf(request.macText), team.mac) : Success;
}

/// A mode that the team's type does not take stays as it was.
tkvt_result_t takeModes(TeamRecord& team, const ModifyTeamRequest& request)
{
    if (team.type == TeamType::Dynamic8023ad)
        team.lacpMode = request.lacpMode;
    if (team.type == TeamType::Failsafe)
        team.failback = request.failback;
    else
        team.distribution = request.distribution;
    if (team.type == TeamType::Vlan && team.distribution >= DistributionType::NotApplicable)
        return InvalidDistributionType;
    return checkModes(team);
}

tkvt_result_t takeRequest(TeamRecord& team, const TeamsList& teams, const ModifyTeamRequest& request)
{
    tkvt_result_t result = takeType(team, request.type);
    if (result == Success)
        result = takeDelay(team, request.failbackDelay);
    if (result == Success)
        result = takeName(team, teams, textOf(request.name));
    if (result == Success)
        result = takePrimary(team, request.primary);
    if (result == Success)
        result = takeMac(team, request);
    return result == Success ? takeModes(team, request) : result;
}

} // namespace

tkvt_result_t tkvt_modify_team(const ModifyTeamRequest* request)
{
    return changeTeam(
        request->team, ModifyTeamFailed, [&](IRvNotify& notify, TeamRecord& team, const TeamsList& teams) {
            const tkvt_result_t result = takeRequest(team, teams, *request);
            return result == Success ? changeResult(notify.RvUiModifyTeam(&team), ModifyTeamFailed) : result;
        });
}
