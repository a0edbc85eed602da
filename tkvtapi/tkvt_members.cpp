// Adding an adapter to a team, and taking one out. Neither may leave a team of other vendors' adapters alone: such a
// team cannot be created, so it could not be restored from a file either.

#include "tkvtapi/adapter_family.h"
#include "tkvtapi/eligibility.h"
#include "tkvtapi/member_checks.h"
#include "tkvtapi/tkvt_adapters.h"
#include "tkvtapi/tkvtapi.h"

using enum tkvt_result_t;

namespace {

bool isTeamed(const TeamsList& teams, const GUID& adapter)
{
    return std::ranges::any_of(teams, [&](const TeamRecord& team) { return tkvt_is_team_member(&team, &adapter); });
}

tkvt_result_t addMember(IRvNotify& notify, TeamRecord& team, const AdapterRecord& adapter)
{
    if (hasOutdatedDriver(adapter))
        return OlderDriverNotSupported;
    if (team.members.count == 0 && !isMakersAdapter(adapter))
        return NoOwnAdapter;
    append(team.members, adapter);
    if (const auto result = tkvt_check_team_members(team.members, team.type); result != Success)
        return result;
    const auto list = listOfOne<AdaptersList>(adapter);
    return list ? changeResult(notify.RvUiAddAdapters(&team.guid, list.get()), MemberChangeFailed) : AllocationFailed;
}

bool leavesOnlyOtherVendors(const TeamRecord& team, const AdapterRecord& leaving)
{
    return team.members.size() > 1 && isMakersAdapter(leaving) &&
           std::ranges::count_if(team.members, isMakersAdapter) == 1;
}

} // namespace

tkvt_result_t tkvt_add_adapter_to_team(const GUID* team, const GUID* adapter)
{
    return changeTeam(*team, MemberChangeFailed, [&](IRvNotify& notify, TeamRecord& record, const TeamsList& teams) {
        if (record.members.count >= maxTeamMembers)
            return TooManyMembers;
        return withAdapters(notify, Adapters::Free, [&](const AdaptersList& freeAdapters) {
            if (const AdapterRecord* found = findByGuid(freeAdapters, *adapter))
                return addMember(notify, record, *found);
            return isTeamed(teams, *adapter) ? AdapterAlreadyTeamed : AdapterNotPresent;
        });
    });
}

tkvt_result_t tkvt_remove_adapter_from_team(const GUID* team, const GUID* adapter)
{
    return changeTeam(*team, MemberChangeFailed, [&](IRvNotify& notify, const TeamRecord& record, const TeamsList&) {
        const AdapterRecord* member = findByGuid(record.members, *adapter);
        if (!member)
            return AdapterNotPresent;
        if (leavesOnlyOtherVendors(record, *member))
            return NoOwnAdapter;
        const auto list = listOfOne<AdaptersList>(*member);
        return list ? changeResult(notify.RvUiRemoveAdapters(team, list.get()), MemberChangeFailed) : AllocationFailed;
    });
}
