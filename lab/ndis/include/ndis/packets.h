// Packets and buffers. Include ndis.h.
#pragma once

using NDIS_BUFFER = MDL;
using PNDIS_BUFFER = NDIS_BUFFER*;
using PNDIS_PACKET_POOL = PNDIS_HANDLE;

// Lays out packets and gives access to their parts. A packet heads a chain of buffers and stores
// the offset of its out-of-band block, behind which the per-packet information follows directly.
// The accessors find both from that offset, so whoever allocates a descriptor must set it and keep
// the two blocks adjacent. NdisQueryPacket reads the chain and caches its totals in the packet.
inline constexpr ULONG NDIS_FLAGS_DONT_LOOPBACK = 0x80;
inline constexpr UCHAR fPACKET_CONTAINS_MEDIA_SPECIFIC_INFO = 0x40;
inline constexpr UCHAR fPACKET_ALLOCATED_BY_NDIS = 0x80;

struct NDIS_PACKET_PRIVATE {
    UINT TotalLength;
    PNDIS_BUFFER Head;
    PNDIS_BUFFER Tail;
    PNDIS_PACKET_POOL Pool;
    UINT Count;
    ULONG Flags;
    // Code that changes the chain or a buffer's ByteCount has to clear this, or NdisQueryPacket
    // goes on answering the old Count and TotalLength.
    BOOLEAN ValidCounts;
    UCHAR NdisPacketFlags;
    // Bytes from the start of the packet. Sixteen bits limit the packet and its reserved space to
    // what an offset of 65535 can span.
    USHORT NdisPacketOobOffset;
};

struct _NDIS_PACKET {
    NDIS_PACKET_PRIVATE Private;
    // Both names cover the same bytes. The second is one pointer longer, so writing through either
    // changes what the other shows.
    union {
        UCHAR MiniportReserved[2 * sizeof(PVOID)];
        UCHAR MiniportReservedEx[3 * sizeof(PVOID)];
    };
    // Only the start of the space: the real size is chosen when the pool is made and runs on past
    // the end of this structure. Copying an NDIS_PACKET by value would therefore lose most of it.
    UCHAR ProtocolReserved[1];
};
using NDIS_PACKET = _NDIS_PACKET;
using PNDIS_PACKET = NDIS_PACKET*;
using PPNDIS_PACKET = PNDIS_PACKET*;

struct NDIS_PACKET_OOB_DATA {
    ULONGLONG TimeToSend;
    ULONGLONG TimeReceived;
    UINT HeaderSize;
    UINT SizeMediaSpecificInfo;
    PVOID MediaSpecificInformation;
    NDIS_STATUS Status;
};
using PNDIS_PACKET_OOB_DATA = NDIS_PACKET_OOB_DATA*;

enum NDIS_PER_PACKET_INFO {
    TcpIpChecksumPacketInfo,
    TcpLargeSendPacketInfo,
    Ieee8021QInfo,
    OriginalPacketInfo,
    IpSecPacketInfo,
    PacketCancelId,
    // Must stay last, as it gives the length of the array below; the names before it are the
    // indexes.
    MaxPerPacketInfo,
};

struct NDIS_PACKET_EXTENSION {
    PVOID NdisPacketInfo[MaxPerPacketInfo];
};

struct NDIS_PACKET_STACK {
    ULONG_PTR IMReserved[2];
};
using PNDIS_PACKET_STACK = NDIS_PACKET_STACK*;

inline PNDIS_PACKET_OOB_DATA NDIS_OOB_DATA_FROM_PACKET(PNDIS_PACKET packet)
{
    return reinterpret_cast<PNDIS_PACKET_OOB_DATA>(reinterpret_cast<PUCHAR>(packet) +
                                                   packet->Private.NdisPacketOobOffset);
}

inline PVOID& NDIS_PER_PACKET_INFO_FROM_PACKET(PNDIS_PACKET packet, NDIS_PER_PACKET_INFO type)
{
    // Adding 1 steps over one whole out-of-band block. The result is a reference, so callers can
    // assign to the slot as well as read it.
    return reinterpret_cast<NDIS_PACKET_EXTENSION*>(NDIS_OOB_DATA_FROM_PACKET(packet) + 1)->NdisPacketInfo[type];
}

#define NDIS_GET_PACKET_STATUS(packet) (NDIS_OOB_DATA_FROM_PACKET(packet)->Status)
#define NDIS_SET_PACKET_STATUS(packet, status) (NDIS_GET_PACKET_STATUS(packet) = (status))
#define NDIS_GET_PACKET_HEADER_SIZE(packet) (NDIS_OOB_DATA_FROM_PACKET(packet)->HeaderSize)
#define NDIS_SET_PACKET_HEADER_SIZE(packet, size) (NDIS_GET_PACKET_HEADER_SIZE(packet) = (size))
#define NdisGetPacketFlags(packet) ((packet)->Private.Flags)
#define NdisFreeBuffer IoFreeMdl

inline void NDIS_GET_PACKET_MEDIA_SPECIFIC_INFO(PNDIS_PACKET packet, PVOID* info, PUINT size)
{
    // Without the flag the fields in the block are not consulted, and the caller gets null and 0.
    const bool isPresent = (packet->Private.NdisPacketFlags & fPACKET_CONTAINS_MEDIA_SPECIFIC_INFO) != 0;
    *info = isPresent ? NDIS_OOB_DATA_FROM_PACKET(packet)->MediaSpecificInformation : nullptr;
    *size = isPresent ? NDIS_OOB_DATA_FROM_PACKET(packet)->SizeMediaSpecificInfo : 0;
}

inline void NDIS_SET_PACKET_MEDIA_SPECIFIC_INFO(PNDIS_PACKET packet, PVOID info, UINT size)
{
    // Nothing here takes the flag away again. Setting null and 0 still makes the getter answer
    // null and 0, but then from the block.
    packet->Private.NdisPacketFlags |= fPACKET_CONTAINS_MEDIA_SPECIFIC_INFO;
    NDIS_OOB_DATA_FROM_PACKET(packet)->MediaSpecificInformation = info;
    NDIS_OOB_DATA_FROM_PACKET(packet)->SizeMediaSpecificInfo = size;
}

inline void NdisQueryBufferSafe(PNDIS_BUFFER buffer, PVOID* address, PUINT length, MM_PAGE_PRIORITY priority)
{
    // A caller that wants only the length may pass null for the address. The address returned can
    // itself be null when the buffer has no system mapping.
    if (address != nullptr)
        *address = MmGetSystemAddressForMdlSafe(buffer, priority);
    *length = buffer->ByteCount;
}

/// As on Windows, the counts are taken from the descriptor for as long as it calls them valid.
inline void NdisQueryPacket(PNDIS_PACKET packet, PUINT, PUINT bufferCount, PNDIS_BUFFER* first, PUINT totalLength)
{
    // A reference, so that the counts found below are kept in the packet.
    NDIS_PACKET_PRIVATE& counts = packet->Private;
    if (first != nullptr)
        *first = counts.Head;
    // A caller that asks only for the first buffer does not cause the walk.
    if (!counts.ValidCounts && (bufferCount != nullptr || totalLength != nullptr)) {
        // Old totals may remain from before the chain changed. Buffers of 14 and 100 bytes then
        // give a Count of 2 and a TotalLength of 114.
        counts.Count = 0;
        counts.TotalLength = 0;
        for (PNDIS_BUFFER buffer = counts.Head; buffer != nullptr; buffer = buffer->Next) {
            ++counts.Count;
            counts.TotalLength += buffer->ByteCount;
        }
        counts.ValidCounts = TRUE;
    }
    if (bufferCount != nullptr)
        *bufferCount = counts.Count;
    if (totalLength != nullptr)
        *totalLength = counts.TotalLength;
}

extern "C" {
void NdisAllocatePacketPoolEx(PNDIS_STATUS, PNDIS_HANDLE, UINT, UINT, UINT);
void NdisFreePacketPool(NDIS_HANDLE);
void NdisAllocatePacket(PNDIS_STATUS, PNDIS_PACKET*, NDIS_HANDLE);
void NdisFreePacket(PNDIS_PACKET);
NDIS_HANDLE NdisGetPoolFromPacket(PNDIS_PACKET);
void NdisAllocateBufferPool(PNDIS_STATUS, PNDIS_HANDLE, UINT);
void NdisFreeBufferPool(NDIS_HANDLE);
void NdisAllocateBuffer(PNDIS_STATUS, PNDIS_BUFFER*, NDIS_HANDLE, PVOID, UINT);
PNDIS_PACKET_STACK NdisIMGetCurrentPacketStack(PNDIS_PACKET, BOOLEAN*);
void NdisIMCopySendPerPacketInfo(PNDIS_PACKET, PNDIS_PACKET);
void NdisIMCopySendCompletePerPacketInfo(PNDIS_PACKET, PNDIS_PACKET);
}
