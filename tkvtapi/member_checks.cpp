#include "tkvtapi/member_checks.h"

#include "tkvtapi/capabilities.h"
#include "tkvtapi/heap.h"
#include "tkvtapi/tkvtapi.h"
#include "tkvtapi/trace.h"

#include <algorithm>

using enum tkvt_result_t;

namespace {

bool areSiblingPartitions(const tkvt_adapter_caps_t& one, const tkvt_adapter_caps_t& other)
{
    return one.partition && other.partition && one.adapterId == other.adapterId &&
           one.adapterSerial == other.adapterSerial;
}

} // namespace

tkvt_result_t checkAggregatable(uint32_t cna, uint32_t partition)
{
    if (cna) {
        tkvt_trace(L"CNA enabled function found\n");
        return CnaMember;
    }
    if (partition) {
        tkvt_trace(L"NPAR enabled function found\n");
        return PartitionMember;
    }
    return Success;
}

tkvt_result_t checkPartitionsApart(std::span<const GUID> members)
{
    const auto records = allocate<CapabilitiesRecord>(members.size());
    if (!records)
        return AllocationFailed;
    for (size_t index = 0; index < members.size(); ++index) {
        CapabilitiesRecord* record = records.get() + index;
        get_adpter_capabilities(members[index], *record);
        const auto isSibling = [&](const auto& other) { return areSiblingPartitions(other.payload, record->payload); };
        if (std::any_of(records.get(), record, isSibling)) {
            tkvt_trace(L"NIC partitions from same physical NIC found\n");
            return PartitionMember;
        }
    }
    return Success;
}

tkvt_result_t tkvt_check_team_members(const MembersList& members, TeamType type)
{
    GUID guids[maxTeamMembers] = {};
    std::ranges::transform(members, guids, &AdapterRecord::guid);
    return checkMembers({guids, members.size()}, type, [&](size_t index, uint32_t* cna, uint32_t* partition) {
        return tkvt_get_cna_npar_flags(&members.items[index], cna, partition);
    });
}
