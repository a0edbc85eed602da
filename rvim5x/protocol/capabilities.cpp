#include "rvim5x/protocol/capabilities.h"

#include "rvim5x/protocol/member_request.h"

namespace {

constexpr UINT taskListStep = 4096;
constexpr UINT maxTaskListSize = 16 * taskListStep;

/// Stops at the first task that does not lie inside the answer.
OffloadSet parseTaskList(ConstBytes answer)
{
    OffloadSet offload = {};
    size_t offset = 0;
    uint32_t distance = readAt<TaskOffloadHeader>(answer)->firstTaskOffset;
    while (distance != 0 && holdsRange(answer, offset, distance)) {
        offset += distance;
        const auto task = readAt<TaskHeader>(answer, offset);
        if (!task)
            break;
        const size_t body = offset + sizeof(TaskHeader);
        if (task->task == OffloadTask::Checksum)
            offload.checksum = readAt<ChecksumOffload>(answer, body).value_or(offload.checksum);
        else if (task->task == OffloadTask::LargeSend)
            offload.largeSend = readAt<LargeSendOffload>(answer, body).value_or(offload.largeSend);
        distance = task->nextTaskOffset;
    }
    return offload;
}

/// The adapter's task offload capabilities.
OffloadSet rvProtQueryOid(RvBind& binding)
{
    for (UINT size = taskListStep; size <= maxTaskListSize; size += taskListStep) {
        const auto memory = allocateArray<uint8_t>(size);
        if (!memory)
            break;
        const Bytes buffer(memory.get(), size);
        copyBytes(buffer, bytesOf(ethernetTaskHeader));

        const NDIS_STATUS status =
            rvImOidReq(binding, NdisRequestQueryInformation, OID_TCP_TASK_OFFLOAD, buffer).status;
        if (!failed(status))
            return parseTaskList(buffer);
        if (status != NDIS_STATUS_BUFFER_TOO_SHORT)
            break;
    }
    return {};
}

/// An indication may have overtaken the answer, and is then the newer of the two.
void storeQueriedLinkState(RvBind& binding, uint32_t mediaState)
{
    SpinGuard guard(binding.lock);
    if (!binding.linkIndicated)
        binding.disconnected = mediaState != NdisMediaStateConnected;
}

/// Stops at the first query that fails.
void rvFillBindParams5x(RvBind& binding)
{
    const auto ask = [&](NDIS_OID oid, auto& value) { return !failed(queryMember(binding, oid, value)); };

    RvBindParams& params = binding.params;
    uint32_t mediaState = 0;
    const bool answered =
        ask(OID_GEN_CURRENT_LOOKAHEAD, params.lookahead) && ask(OID_GEN_MAC_OPTIONS, params.macOptions) &&
        ask(OID_GEN_MEDIA_IN_USE, params.medium) && ask(OID_GEN_MAXIMUM_FRAME_SIZE, params.maxFrameSize) &&
        ask(OID_GEN_CURRENT_PACKET_FILTER, params.packetFilter) && ask(OID_GEN_LINK_SPEED, params.linkSpeed) &&
        ask(OID_802_3_MAXIMUM_LIST_SIZE, params.multicastListSize) && ask(OID_GEN_MEDIA_CONNECT_STATUS, mediaState);

    if (answered)
        storeQueriedLinkState(binding, mediaState);
    else
        RV_TRACE(Error, RVDBG_TEAM, "%s did not report all its parameters", binding.traceName.text());
}

} // namespace

void rvProtBindQuery(RvBind& binding)
{
    queryMember(binding, OID_802_3_CURRENT_ADDRESS, binding.currentAddress);
    queryMember(binding, OID_802_3_PERMANENT_ADDRESS, binding.permanentAddress);
    binding.params.offload = rvProtQueryOid(binding);
    rvFillBindParams5x(binding);

    binding.params.rss.header = rssCapabilitiesHeader;
    queryMember(binding, OID_GEN_RECEIVE_SCALE_CAPABILITIES, binding.params.rss);
}
