// Packet descriptors as the stand-in lays them out: its own header, the NDIS_PACKET with the protocol's reserved space,
// the out-of-band block, the per-packet information.
#pragma once

#include "lab/ndis/state.h"

namespace lab {

class Packet;

/// What NDIS grants a protocol in a packet that is indicated to it.
inline constexpr size_t protocolReservedOnReceive = 4 * sizeof(PVOID);

/// Where a packet is on its way. Each pointer is set while the packet is out on that leg.
struct alignas(NDIS_PACKET_OOB_DATA) DescriptorHeader {
    VirtualAdapter* sentOn = nullptr;
    Miniport* sentThrough = nullptr;
    Miniport* receivedFrom = nullptr;
    VirtualAdapter* indicatedOn = nullptr;

    std::atomic<int> references = 0; ///< ReceivePacket's answer, less the returns, in whichever order they come.
    bool returnedInHandler = false;
    bool stackRoom = true;
    NDIS_PACKET_STACK stack = {};
    Packet* owner = nullptr; ///< Null for a descriptor of the driver.
};

inline DescriptorHeader& headerOf(NDIS_PACKET& packet)
{
    return *(reinterpret_cast<DescriptorHeader*>(&packet) - 1);
}

NDIS_PACKET* newDescriptor(size_t protocolReserved);
void deleteDescriptor(NDIS_PACKET* packet);

/// Overwrites reserved space as its new owner might, while the checker is on.
inline void scribble(void* space, size_t size)
{
    constexpr int junk = 0xA5;
    if (library->checker.isOn())
        std::memset(space, junk, size);
}

} // namespace lab
