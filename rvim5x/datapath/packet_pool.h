// A team's own packet descriptors, for packets that cannot be passed on unchanged and for the driver's own frames.
// All are made with the team, so that the data path allocates nothing. Up to DISPATCH_LEVEL.
#pragma once

#include "rvim5x/kernel/linked_list.h"
#include "rvim5x/kernel/spin_lock.h"

#include <cstdint>

struct RvTeam;

enum class FrameKind : uintptr_t { Upper = 1, Lacpdu = 2, Arp = 3 };

struct RvVirt;

/// Travels with a packet to the member, and tells its completion what to do.
struct RvTxInfo {
    FrameKind kind;
    RvVirt* sender; ///< Of an Upper packet.
};

/// The protocol-reserved space of an own descriptor. In a descriptor that has been indicated it is the upper
/// protocols' to write in, which is why a descriptor is recognised by its pool and not by its magic.
struct RvPacketReserved {
    uint32_t magic;
    union {
        RvPacketReserved* next; ///< While the descriptor is free.
        NDIS_PACKET* carried;   ///< The upper packet whose buffers it is sending, if any.
    };
    RvTxInfo tx;
};

inline RvPacketReserved& reservedOf(NDIS_PACKET& own)
{
    return *reinterpret_cast<RvPacketReserved*>(own.ProtocolReserved);
}

class PacketPool {
public:
    PacketPool() = default;
    /// Every descriptor must have come back.
    ~PacketPool();

    PacketPool(const PacketPool&) = delete;
    PacketPool& operator=(const PacketPool&) = delete;

    NDIS_STATUS create();
    /// After a failure the pool keeps the descriptors that it got.
    NDIS_STATUS fill();

    bool owns(NDIS_PACKET& packet) const { return NdisGetPoolFromPacket(&packet) == m_handle; }

    /// Null when all are in use.
    NDIS_PACKET* rvTeamPacketGet();
    void rvTeamPacketPut(NDIS_PACKET& own);

private:
    NDIS_HANDLE m_handle = nullptr;
    SpinLock m_lock;
    LinkedList<RvPacketReserved> m_free;
};

NDIS_STATUS rvTeamPacketPoolInit(RvTeam& team);
