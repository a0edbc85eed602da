// Requests reach a virtual adapter at up to DISPATCH_LEVEL, but answering them may mean waiting for a member.
// So each team queues them for a worker, which afterwards pushes the settings that have changed to the members.
#pragma once

#include "rvim5x/kernel/bytes.h"
#include "rvim5x/kernel/linked_list.h"
#include "rvim5x/kernel/work_item.h"

#include <atomic>

struct RvTeam;
struct RvVirt;

enum class Setting : uint32_t { Multicast = 1, Filter = 2, Addresses = 4, Rss = 8 };

struct RvOidRequest {
    RvOidRequest* next;
    RvVirt* virt;
    NDIS_REQUEST_TYPE type;
    NDIS_OID oid;
    Bytes buffer;
    ULONG* bytesDone;
    ULONG* bytesNeeded;
};

class OidQueue {
public:
    void initialize(RvTeam& team);

    /// Pends, or fails when the queue is full. Up to DISPATCH_LEVEL.
    NDIS_STATUS rvTeamOidEnqueue(const RvOidRequest& request);
    /// Has the worker push a setting to the members. Up to DISPATCH_LEVEL, with any lock held.
    void defer(Setting setting);
    /// PASSIVE_LEVEL.
    void waitUntilIdle() { m_workItem.waitUntilIdle(); }

private:
    static constexpr uint32_t capacity = 64;

    void rvTeamOidSchedule() { m_workItem.request(); }
    static void rvTeamOidWorkItem(void* team);
    void rvTeamOidWorker(RvTeam& team);
    RvOidRequest* takeQueued();
    void answer(RvTeam& team, RvOidRequest& slot);
    RvOidRequest release(RvOidRequest& slot);
    bool takeDeferred(Setting setting);

    SpinLock m_lock; ///< Guards both lists.
    LinkedList<RvOidRequest> m_free;
    LinkedList<RvOidRequest> m_queued;
    RvOidRequest m_slots[capacity] = {};
    std::atomic<uint32_t> m_deferred = 0;
    RvWorkItem m_workItem;
};

NDIS_STATUS NTAPI rvVirtQueryInformation5x(NDIS_HANDLE virt, NDIS_OID oid, void* buffer, ULONG length,
                                           ULONG* bytesWritten, ULONG* bytesNeeded);
NDIS_STATUS NTAPI rvVirtSetInformation5x(NDIS_HANDLE virt, NDIS_OID oid, void* buffer, ULONG length, ULONG* bytesRead,
                                         ULONG* bytesNeeded);
