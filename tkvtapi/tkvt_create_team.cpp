#include "tkvtapi/tkvt_create_team.h"

#include "tkvtapi/eligibility.h"
#include "tkvtapi/mac_text.h"
#include "tkvtapi/member_checks.h"
#include "tkvtapi/properties.h"
#include "tkvtapi/team_rules.h"
#include "tkvtapi/tkvt_adapters.h"
#include "tkvtapi/tkvtapi.h"
#include "win32/fixed_text.h"

#include <cstdio>

using enum tkvt_result_t;

namespace {

tkvt_result_t takeSettings(TeamRecord& team, const CreateTeamRequest& request)
{
    team.type = request.type;
    team.failback = request.failback;
    team.distribution = request.distribution;
    team.lacpMode = request.lacpMode;
    team.failbackDelay = request.type == TeamType::Failsafe ? request.failbackDelay : 0;
    setTeamName(team, textOf(request.name));
    team.macSet = !textOf(request.macText).empty();
    return team.macSet ? tkvt_parse_mac_address(textOf(request.macText), team.mac) : Success;
}

/// Passes over an adapter that is not free, or is named twice.
tkvt_result_t takeAdapters(TeamRecord& team, const CreateTeamRequest& request, const AdaptersList& freeAdapters)
{
    if (request.memberCount > maxTeamMembers)
        return CreateTeamFailed;
    if (const AdapterRecord* primary = findByGuid(freeAdapters, request.primary)) {
        team.primary = *primary;
        team.primarySet = true;
    }
    for (const GUID& guid : std::span(request.members, request.memberCount)) {
        const AdapterRecord* adapter = findByGuid(freeAdapters, guid);
        if (!adapter || findByGuid(team.members, guid))
            continue;
        if (hasOutdatedDriver(*adapter))
            return OlderDriverNotSupported;
        append(team.members, *adapter);
    }
    return team.members.count == 0 ? CreateTeamFailed : Success;
}

tkvt_result_t tkvt_set_default_properties(IRvNotify& notify, TeamRecord& team)
{
    return withPropertyTable(notify, [&](const PropertyTable& table) {
        for (const PropertyTableEntry& entry : table)
            append(team.properties, defaultProperty(entry));
        return Success;
    });
}

tkvt_result_t buildTeam(IRvNotify& notify, TeamRecord& team, const CreateTeamRequest& request)
{
    const tkvt_result_t result = withAdapters(notify, Adapters::Free, [&](const AdaptersList& freeAdapters) {
        const tkvt_result_t taken = takeSettings(team, request);
        return taken == Success ? takeAdapters(team, request, freeAdapters) : taken;
    });
    if (result != Success)
        return result;
    if (request.properties.count == 0)
        return tkvt_set_default_properties(notify, team);
    team.properties = request.properties;
    return Success;
}

void markUnusedModes(TeamRecord& team)
{
    if (team.type != TeamType::Failsafe)
        team.failback = FailbackType::NotApplicable;
    if (team.type == TeamType::Failsafe || team.type == TeamType::Vlan)
        team.distribution = DistributionType::NotApplicable;
}

tkvt_result_t settleName(TeamRecord& team, const TeamsList& existing)
{
    if (!textOf(team.name).empty())
        return isTeamNameTaken(existing, textOf(team.name)) ? TeamNameExists : Success;
    uint32_t number = existing.size();
    do {
        _snwprintf(team.name, maxNameLength, L"Team - %d", ++number);
    } while (isTeamNameTaken(existing, textOf(team.name)));
    return Success;
}

/// Also completes the record.
tkvt_result_t tkvt_validate_team(IRvNotify& notify, TeamRecord& team)
{
    markUnusedModes(team);
    if (const auto result = checkModes(team); result != Success)
        return result;
    if (const auto result = checkEligibility(team); result != Success)
        return result;
    const tkvt_result_t named = withTeams(notify, [&](const TeamsList& teams) { return settleName(team, teams); });
    if (named != Success)
        return named;
    return team.failbackDelay > maxDelaySeconds ? InvalidFailbackDelay : Success;
}

tkvt_result_t submitTeam(IRvNotify& notify, const TeamRecord& team)
{
    const tkvt_result_t created = changeResult(notify.RvUiCreateTeam(&team), CreateTeamFailed);
    // The notify object may make the team and then fail to give it any member.
    return withTeams(notify, [&](const TeamsList& teams) {
        bool foundEmpty = false;
        for (const TeamRecord& listed : teams) {
            if (listed.members.count == 0) {
                notify.RvUiDestroyTeam(&listed);
                foundEmpty = true;
            }
        }
        return foundEmpty && created == Success ? CreateTeamFailed : created;
    });
}

} // namespace

tkvt_result_t checkEligibility(const TeamRecord& team)
{
    if (std::ranges::none_of(team.members, isEligible))
        return NoOwnAdapter;
    if (team.primarySet && !(isEligible(team.primary) && findByGuid(team.members, team.primary.guid)))
        return InvalidPrimary;
    return Success;
}

tkvt_result_t tkvt_do_create_team(IRvNotify& notify, const CreateTeamRequest& request)
{
    const auto team = allocate<TeamRecord>();
    if (!team)
        return AllocationFailed;
    if (const auto result = buildTeam(notify, *team, request); result != Success)
        return result;
    if (const auto result = tkvt_validate_team(notify, *team); result != Success)
        return result;
    if (const auto result = checkRequestedMembers(notify, request, team->members); result != Success)
        return result;
    return submitTeam(notify, *team);
}

tkvt_result_t tkvt_create_team(const CreateTeamRequest* request)
{
    return changeConfiguration(CreateTeamFailed,
                               [&](IRvNotify& notify) { return tkvt_do_create_team(notify, *request); });
}
