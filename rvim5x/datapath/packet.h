// Looking into NDIS packets. Up to DISPATCH_LEVEL.
#pragma once

#include "rvim5x/datapath/frames.h"
#include "rvim5x/kernel/bytes.h"

#include <ndis.h>

/// None: the frame's destination cannot be read.
enum class FrameClass : uintptr_t { None = 0, Directed = 1, Multicast = 2, Broadcast = 4 };

/// Empty when there is no buffer, or it cannot be mapped.
inline Bytes mapBuffer(NDIS_BUFFER* buffer)
{
    if (!buffer)
        return {};
    void* data;
    UINT length;
    NdisQueryBufferSafe(buffer, &data, &length, NormalPagePriority);
    return {static_cast<uint8_t*>(data), data ? length : 0};
}

inline Bytes firstBuffer(NDIS_PACKET& packet)
{
    return mapBuffer(packet.Private.Head);
}

/// Also makes the packet's counts valid.
inline uint32_t totalLength(NDIS_PACKET& packet)
{
    UINT length;
    NdisQueryPacket(&packet, nullptr, nullptr, nullptr, &length);
    return length;
}

/// Two bytes are enough to tell.
inline FrameClass classify(ConstBytes frame)
{
    if (frame.empty())
        return FrameClass::None;
    if ((frame[0] & 1) == 0)
        return FrameClass::Directed;
    const bool broadcast = frame.size() > 1 && frame[0] == broadcastAddress[0] && frame[1] == broadcastAddress[1];
    return broadcast ? FrameClass::Broadcast : FrameClass::Multicast;
}

/// Makes an own descriptor describe these buffers, which stay their owner's.
inline void setBuffers(NDIS_PACKET& packet, NDIS_BUFFER* first, NDIS_BUFFER* last)
{
    packet.Private.Head = first;
    packet.Private.Tail = last;
    packet.Private.ValidCounts = FALSE;
}

inline void*& perPacketInfo(NDIS_PACKET& packet, NDIS_PER_PACKET_INFO kind)
{
    return NDIS_PER_PACKET_INFO_FROM_PACKET(&packet, kind);
}

// The 802.1Q information, which a member's driver turns into a tag and back. The bits below the id are the priority.

inline constexpr unsigned vlanIdShift = 4;
inline constexpr uintptr_t vlanIdBits = uintptr_t{0xFFF} << vlanIdShift;

inline uint32_t vlanIdOf(NDIS_PACKET& packet)
{
    return (reinterpret_cast<uintptr_t>(perPacketInfo(packet, Ieee8021QInfo)) & vlanIdBits) >> vlanIdShift;
}

inline void setVlanId(NDIS_PACKET& packet, uint32_t vlanId)
{
    void*& info = perPacketInfo(packet, Ieee8021QInfo);
    info = reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(info) & ~vlanIdBits) | vlanId << vlanIdShift);
}

/// The driver's two words in a packet that it passes on unchanged. Null when the packet's stack has no room for them.
template <typename Info>
Info* stackLocation(NDIS_PACKET& packet)
{
    static_assert(sizeof(Info) <= sizeof(NDIS_PACKET_STACK::IMReserved));
    BOOLEAN roomLeft;
    NDIS_PACKET_STACK* location = NdisIMGetCurrentPacketStack(&packet, &roomLeft);
    return roomLeft ? reinterpret_cast<Info*>(location->IMReserved) : nullptr;
}
