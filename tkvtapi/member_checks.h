// Whether adapters may be teamed together, by what their devices say about them.
#pragma once

#include "tkvtapi/notify_object.h"
#include "tkvtapi/result.h"

#include <span>

tkvt_result_t tkvt_check_team_members(const MembersList& members, TeamType type);

/// The check of a team about to be created; the members are those of the request that were found.
/// Each build of the API has its own.
tkvt_result_t checkRequestedMembers(IRvNotify& notify, const CreateTeamRequest& request, const MembersList& members);

/// Refuses two partitions of one physical adapter.
tkvt_result_t checkPartitionsApart(std::span<const GUID> members);

/// Refuses a CNA function or a partition, which cannot run IEEE 802.3ad.
tkvt_result_t checkAggregatable(uint32_t cna, uint32_t partition);

/// The whole check, on a probe(index, &cna, &partition) of the build's choice. A failed probe decides the result
/// only when it is the last one.
template <typename Probe>
tkvt_result_t checkMembers(std::span<const GUID> members, TeamType type, Probe probe)
{
    tkvt_result_t probed = tkvt_result_t::Success;
    for (size_t index = 0; is8023ad(type) && index < members.size(); ++index) {
        uint32_t cna = 0;
        uint32_t partition = 0;
        probed = probe(index, &cna, &partition);
        if (const auto result = checkAggregatable(cna, partition); result != tkvt_result_t::Success)
            return result;
    }
    const tkvt_result_t result = checkPartitionsApart(members);
    return result == tkvt_result_t::Success ? probed : result;
}
