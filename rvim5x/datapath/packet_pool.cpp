#include "rvim5x/datapath/packet_pool.h"

#include "rvim5x/datapath/packet.h"
#include "rvim5x/team/team.h"

namespace {

constexpr UINT descriptorCount = 2048;
constexpr UINT reservedSize = 32;
static_assert(sizeof(RvPacketReserved) <= reservedSize);

NDIS_PACKET* packetOf(RvPacketReserved* reserved)
{
    return reinterpret_cast<NDIS_PACKET*>(reinterpret_cast<uint8_t*>(reserved) -
                                          offsetof(NDIS_PACKET, ProtocolReserved));
}

} // namespace

PacketPool::~PacketPool()
{
    while (RvPacketReserved* reserved = m_free.takeFirst())
        NdisFreePacket(packetOf(reserved));
    if (m_handle)
        NdisFreePacketPool(m_handle);
}

NDIS_STATUS PacketPool::create()
{
    NDIS_STATUS status;
    NDIS_HANDLE handle = nullptr;
    NdisAllocatePacketPoolEx(&status, &handle, descriptorCount, descriptorCount, reservedSize);
    if (!failed(status))
        m_handle = handle;
    return status;
}

NDIS_STATUS PacketPool::fill()
{
    for (UINT count = 0; count < descriptorCount; ++count) {
        NDIS_STATUS status;
        NDIS_PACKET* own = nullptr;
        NdisAllocatePacket(&status, &own, m_handle);
        if (failed(status))
            return status;
        m_free.append(reservedOf(*own));
    }
    return NDIS_STATUS_SUCCESS;
}

NDIS_PACKET* PacketPool::rvTeamPacketGet()
{
    SpinGuard guard(m_lock);
    RvPacketReserved* reserved = m_free.takeFirst();
    if (!reserved)
        return nullptr;
    reserved->magic = recordMagic;
    return packetOf(reserved);
}

void PacketPool::rvTeamPacketPut(NDIS_PACKET& own)
{
    setBuffers(own, nullptr, nullptr);
    SpinGuard guard(m_lock);
    m_free.append(reservedOf(own));
}

NDIS_STATUS rvTeamPacketPoolInit(RvTeam& team)
{
    if (const NDIS_STATUS status = team.sendPool.create(); failed(status))
        return status;
    // Most sends need no descriptor of ours, so the team can do with fewer.
    team.sendPool.fill();

    if (const NDIS_STATUS status = team.receivePool.create(); failed(status))
        return status;
    return team.receivePool.fill();
}
