// The notify object's lists of teams and adapters, read inside a connection. Each "with" function reads a list into
// working memory and answers what its visitor answers; the visitor may change the copy that it is shown.
#pragma once

#include "tkvtapi/connection.h"
#include "tkvtapi/heap.h"
#include "tkvtapi/record_lists.h"

/// The list must be zero-filled.
tkvt_result_t tkvt_fetch_teams(IRvNotify& notify, TeamsList& teams);

template <typename Visitor>
tkvt_result_t withTeams(IRvNotify& notify, Visitor visit)
{
    const auto teams = allocate<TeamsList>();
    if (!teams)
        return tkvt_result_t::AllocationFailed;
    const tkvt_result_t result = tkvt_fetch_teams(notify, *teams);
    return result == tkvt_result_t::Success ? visit(*teams) : result;
}

/// The visitor takes the team, and the list that it stands in.
template <typename Visitor>
tkvt_result_t withTeam(IRvNotify& notify, const GUID& guid, Visitor visit)
{
    return withTeams(notify, [&](TeamsList& teams) {
        TeamRecord* team = findByGuid(teams, guid);
        return team ? visit(*team, teams) : tkvt_result_t::InvalidTeamId;
    });
}

/// Calls change(notify, team, teams) in a connection of its own.
template <typename Change>
tkvt_result_t changeTeam(const GUID& guid, tkvt_result_t commitFailure, Change change)
{
    return changeConfiguration(commitFailure, [&](IRvNotify& notify) {
        return withTeam(notify, guid,
                        [&](TeamRecord& team, const TeamsList& teams) { return change(notify, team, teams); });
    });
}

enum class Adapters { Free, All };

template <typename Visitor>
tkvt_result_t withAdapters(IRvNotify& notify, Adapters which, Visitor visit)
{
    const auto adapters = allocate<AdaptersList>();
    if (!adapters)
        return tkvt_result_t::AllocationFailed;
    const HRESULT answer =
        which == Adapters::All ? notify.RvUiGetAllAdapters(adapters.get()) : notify.RvUiGetAdaptersList(adapters.get());
    return answer == S_OK ? visit(*adapters) : tkvt_result_t::AdaptersListFailed;
}

/// The one-element list in which a single record travels to the notify object; null when memory is short.
template <typename List, typename Record>
HeapPtr<List> listOfOne(const Record& record)
{
    auto list = allocate<List>();
    if (list)
        append(*list, record);
    return list;
}
