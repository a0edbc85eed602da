// Packet descriptors, buffer descriptors and their pools.
#include "lab/ndis/descriptor.h"

using namespace lab;

namespace {

// Makes and frees packet descriptors and buffers, and keeps the books on their pools. A packet
// pool holds no memory for descriptors, only a limit and a count: NdisAllocatePacket takes a place
// and calls newDescriptor, and NdisFreePacket gives the place back through the pool pointer kept
// in the packet. Each descriptor is preceded by a hidden DescriptorHeader, which tells where the
// packet is and whether it may be freed. The remaining calls lend out the header's packet stack
// and copy per-packet information between descriptors.
struct PacketPool {
    UINT capacity;
    UINT protocolReserved;
    std::atomic<UINT> inUse = 0;
};

void copyInfo(PNDIS_PACKET to, PNDIS_PACKET from, NDIS_PER_PACKET_INFO type)
{
    NDIS_PER_PACKET_INFO_FROM_PACKET(to, type) = NDIS_PER_PACKET_INFO_FROM_PACKET(from, type);
}

} // namespace

// One block holds the header, the packet with its reserved space, the out-of-band block and the
// per-packet information, in that order. The accessors rely on it: headerOf() steps back one
// header from the packet, and the per-packet information is sought directly behind the out-of-band
// block.
NDIS_PACKET* lab::newDescriptor(size_t protocolReserved)
{
    constexpr size_t alignment = alignof(NDIS_PACKET_OOB_DATA);
    // With 8-byte pointers and 32 reserved bytes, the packet structure takes 80 bytes and the
    // out-of-band block starts at 112.
    const size_t oobOffset = (sizeof(NDIS_PACKET) + protocolReserved) / alignment * alignment;
    const size_t size = oobOffset + sizeof(NDIS_PACKET_OOB_DATA) + sizeof(NDIS_PACKET_EXTENSION);

    auto* header = new (operator new(sizeof(DescriptorHeader) + size)) DescriptorHeader;
    // Zeroing leaves ValidCounts false, so the first NdisQueryPacket that wants counts walks the
    // buffers, and leaves all per-packet information null.
    auto* packet = static_cast<NDIS_PACKET*>(std::memset(static_cast<void*>(header + 1), 0, size));
    packet->Private.NdisPacketOobOffset = static_cast<USHORT>(oobOffset);
    packet->Private.NdisPacketFlags = fPACKET_ALLOCATED_BY_NDIS;
    return packet;
}

void lab::deleteDescriptor(NDIS_PACKET* packet)
{
    // The allocation began at the header, so that address must be freed, not the packet's.
    operator delete(&headerOf(*packet));
}

void NTAPI NdisAllocatePacketPoolEx(PNDIS_STATUS status, PNDIS_HANDLE pool, UINT count, UINT overflow, UINT reserved)
{
    *status = NDIS_STATUS_RESOURCES;
    if (!library->mayAllocate())
        return;
    // The least is four pointers, 32 bytes where a pointer takes 8. The pool is created with the
    // size asked for in any case.
    library->checker.require(reserved >= protocolReservedOnReceive, __func__, "too little space for the protocols");
    *pool = new PacketPool{count + overflow, reserved};
    library->checker.acquired(Resource::PacketPool, *pool);
    *status = NDIS_STATUS_SUCCESS;
}

void NTAPI NdisFreePacketPool(NDIS_HANDLE handle)
{
    // Takes ownership at once, so the pool is deleted on return even if descriptors are still out.
    // They must all be freed before, because NdisFreePacket writes to the pool.
    const std::unique_ptr<PacketPool> pool(static_cast<PacketPool*>(handle));
    library->checker.released(Resource::PacketPool, handle);
    library->checker.require(pool->inUse == 0, __func__, "descriptors have not come back");
}

void NTAPI NdisAllocatePacket(PNDIS_STATUS status, PNDIS_PACKET* packet, NDIS_HANDLE handle)
{
    auto& pool = *static_cast<PacketPool*>(handle);
    *packet = nullptr;
    *status = NDIS_STATUS_RESOURCES;
    // The limit is count plus overflow: a pool made with 2 and 1 grants three descriptors and
    // refuses the fourth until one is freed.
    if (!library->mayAllocate() || pool.inUse >= pool.capacity)
        return;
    ++pool.inUse;
    *packet = newDescriptor(pool.protocolReserved);
    (*packet)->Private.Pool = static_cast<PNDIS_PACKET_POOL>(handle);
    *status = NDIS_STATUS_SUCCESS;
}

void NTAPI NdisFreePacket(PNDIS_PACKET packet)
{
    const DescriptorHeader& header = headerOf(*packet);
    // A refused packet stays allocated and keeps its place in the pool.
    if (!library->checker.require(!header.owner && !header.sentThrough && !header.indicatedOn, __func__,
                                  "the packet is not in the driver's hands"))
        return;
    // The pool pointer is read from the packet, so this has to precede the deletion.
    --static_cast<PacketPool*>(static_cast<PVOID>(packet->Private.Pool))->inUse;
    deleteDescriptor(packet);
}

NDIS_HANDLE NTAPI NdisGetPoolFromPacket(PNDIS_PACKET packet)
{
    return packet->Private.Pool;
}

// As on Windows, a buffer pool is only a name: buffers are the kernel's memory descriptors.
void NTAPI NdisAllocateBufferPool(PNDIS_STATUS status, PNDIS_HANDLE pool, UINT)
{
    *status = NDIS_STATUS_RESOURCES;
    if (!library->mayAllocate())
        return;
    *pool = new char;
    // The single byte exists to give each live pool an address of its own, by which the checker
    // can match its release.
    library->checker.acquired(Resource::BufferPool, *pool);
    *status = NDIS_STATUS_SUCCESS;
}

void NTAPI NdisFreeBufferPool(NDIS_HANDLE pool)
{
    library->checker.released(Resource::BufferPool, pool);
    delete static_cast<char*>(pool);
}

void NTAPI NdisAllocateBuffer(PNDIS_STATUS status, PNDIS_BUFFER* buffer, NDIS_HANDLE, PVOID address, UINT length)
{
    *buffer = library->mayAllocate() ? IoAllocateMdl(address, length, FALSE, FALSE, nullptr) : nullptr;
    *status = *buffer != nullptr ? NDIS_STATUS_SUCCESS : NDIS_STATUS_FAILURE;
    // Without the mapped address and the flag set below, MmGetSystemAddressForMdlSafe would answer
    // null for this buffer.
    if (*buffer == nullptr)
        return;
    (*buffer)->MappedSystemVa = address;
    (*buffer)->MdlFlags |= MDL_SOURCE_IS_NONPAGED_POOL;
}

PNDIS_PACKET_STACK NTAPI NdisIMGetCurrentPacketStack(PNDIS_PACKET packet, BOOLEAN* stacksRemaining)
{
    DescriptorHeader& header = headerOf(*packet);
    *stacksRemaining = header.stackRoom;
    // The stack lies inside the descriptor's header, so the pointer dies with the descriptor.
    // Callers must expect null when no stack remains.
    return header.stackRoom ? &header.stack : nullptr;
}

void NTAPI NdisIMCopySendPerPacketInfo(PNDIS_PACKET to, PNDIS_PACKET from)
{
    // OriginalPacketInfo is not carried over. The values copied are pointer-sized slots, so
    // anything they point to is shared by both packets.
    for (const auto type :
         {TcpIpChecksumPacketInfo, IpSecPacketInfo, TcpLargeSendPacketInfo, Ieee8021QInfo, PacketCancelId})
        copyInfo(to, from, type);
}

void NTAPI NdisIMCopySendCompletePerPacketInfo(PNDIS_PACKET to, PNDIS_PACKET from)
{
    copyInfo(to, from, TcpLargeSendPacketInfo);
}
