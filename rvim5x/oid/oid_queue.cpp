#include "rvim5x/oid/oid_queue.h"

#include "rvim5x/oid/oid_answers.h"
#include "rvim5x/oid/oid_push.h"

namespace {

struct Push {
    Setting setting;
    void (*run)(RvTeam& team);
};

/// The multicast list goes first, because it may force a filter bit.
constexpr Push pushes[] = {
    {Setting::Multicast, rvTeamOidSetMcast},
    {Setting::Filter, rvTeamOidSetFilter},
    {Setting::Addresses, rvTeamOidSetDestIp},
    {Setting::Rss, rvTeamOidSetRss},
};

OidResult execute(RvTeam& team, const RvOidRequest& request)
{
    MutexGuard settings(team.settingsLock);
    const auto handle = request.type == NdisRequestSetInformation ? rvTeamOidSet : rvTeamOidQuery;
    return handle(team, *request.virt, request.oid, request.buffer);
}

void rvVirtOidComplete(const RvOidRequest& request, const OidResult& result)
{
    RvVirt& virt = *request.virt;
    *request.bytesDone = result.bytesDone;
    *request.bytesNeeded = result.bytesNeeded;
    if (request.type == NdisRequestSetInformation)
        NdisMSetInformationComplete(virt.handle, result.status);
    else
        NdisMQueryInformationComplete(virt.handle, result.status);
    --virt.requestsOutstanding;
}

NDIS_STATUS rvVirtOidRequest(NDIS_HANDLE context, NDIS_REQUEST_TYPE type, NDIS_OID oid, void* buffer, ULONG length,
                             ULONG* bytesDone, ULONG* bytesNeeded)
{
    auto* virt = static_cast<RvVirt*>(context);
    const Bytes bytes(static_cast<uint8_t*>(buffer), buffer ? length : 0);
    return virt->team->oids.rvTeamOidEnqueue({nullptr, virt, type, oid, bytes, bytesDone, bytesNeeded});
}

} // namespace

void OidQueue::initialize(RvTeam& team)
{
    for (RvOidRequest& slot : m_slots)
        m_free.append(slot);
    m_workItem.initialize(rvTeamOidWorkItem, &team);
}

NDIS_STATUS OidQueue::rvTeamOidEnqueue(const RvOidRequest& request)
{
    // The lock is held to the end: once the worker can take the request, adapter and team may go at any moment.
    SpinGuard guard(m_lock);
    RvOidRequest* slot = m_free.takeFirst();
    if (!slot)
        return NDIS_STATUS_RESOURCES;

    ++request.virt->requestsOutstanding;
    *slot = request;
    m_queued.append(*slot);
    rvTeamOidSchedule();
    return NDIS_STATUS_PENDING;
}

void OidQueue::defer(Setting setting)
{
    m_deferred |= static_cast<uint32_t>(setting);
    rvTeamOidSchedule();
}

void OidQueue::rvTeamOidWorkItem(void* team)
{
    static_cast<RvTeam*>(team)->oids.rvTeamOidWorker(*static_cast<RvTeam*>(team));
}

void OidQueue::rvTeamOidWorker(RvTeam& team)
{
    // Bounded, so that a stream of queries cannot hold back the filter that a failover is waiting for. Requests
    // beyond the bound have come during this pass, and so have asked for another.
    for (uint32_t answered = 0; answered < capacity; ++answered) {
        RvOidRequest* slot = takeQueued();
        if (!slot)
            break;
        answer(team, *slot);
    }

    MutexGuard settings(team.settingsLock);
    for (const Push& push : pushes) {
        if (takeDeferred(push.setting))
            push.run(team);
    }
}

RvOidRequest* OidQueue::takeQueued()
{
    SpinGuard guard(m_lock);
    return m_queued.takeFirst();
}

void OidQueue::answer(RvTeam& team, RvOidRequest& slot)
{
    const OidResult result = execute(team, slot);
    // The slot is free first, because NDIS may send its next request from inside the completion.
    rvVirtOidComplete(release(slot), result);
}

RvOidRequest OidQueue::release(RvOidRequest& slot)
{
    SpinGuard guard(m_lock);
    m_free.append(slot);
    return slot;
}

bool OidQueue::takeDeferred(Setting setting)
{
    const auto bit = static_cast<uint32_t>(setting);
    return (m_deferred.fetch_and(~bit) & bit) != 0;
}

NDIS_STATUS NTAPI rvVirtQueryInformation5x(NDIS_HANDLE virt, NDIS_OID oid, void* buffer, ULONG length,
                                           ULONG* bytesWritten, ULONG* bytesNeeded)
{
    return rvVirtOidRequest(virt, NdisRequestQueryInformation, oid, buffer, length, bytesWritten, bytesNeeded);
}

NDIS_STATUS NTAPI rvVirtSetInformation5x(NDIS_HANDLE virt, NDIS_OID oid, void* buffer, ULONG length, ULONG* bytesRead,
                                         ULONG* bytesNeeded)
{
    return rvVirtOidRequest(virt, NdisRequestSetInformation, oid, buffer, length, bytesRead, bytesNeeded);
}
