/*
 * Builds a packet descriptor with its chain of buffers from a plain frame, and reads the frame and
 * VLAN tag back out of a descriptor. The descriptor's header points back to its Packet, so after
 * handOver has given up ownership, Packet::of is the way to find the object again.
 */
#include "lab/ndis/packet.h"

#include "lab/ndis/descriptor.h"

namespace lab {
namespace {

constexpr ULONG_PTR priorityMask = 0x7;
constexpr unsigned vlanIdShift = 4;

} // namespace

/// Each buffer has an allocation of its own, so that ASan sees a read past its end.
struct Packet::Buffer {
    Bytes bytes;
    MDL mdl;
};

// m_buffers gets its full size here and must not grow, because the chain points at the MDLs inside
// it.
Packet::Packet(std::span<const uint8_t> frame, VlanTag tag, const PacketShape& shape)
    : m_descriptor(newDescriptor(protocolReservedOnReceive)), m_buffers(shape.splits.size() + 1)
{
    // Points at the pointer to fill next: Head at first, then the Next of each buffer.
    PNDIS_BUFFER* link = &m_descriptor->Private.Head;
    auto start = frame.begin();
    for (size_t i = 0; i < m_buffers.size(); ++i) {
        // Splits are offsets into the frame and must not descend. With 14 and 60, a frame of 100
        // bytes gives buffers of 14, 46 and 40; a split at or past the end leaves the later
        // buffers empty.
        const auto end =
            i < shape.splits.size() && shape.splits[i] < frame.size() ? frame.begin() + shape.splits[i] : frame.end();
        auto& [bytes, mdl] = m_buffers[i];
        bytes.reserve(1); // An empty buffer has an address too.
        bytes.assign(std::exchange(start, end), end);
        mdl.StartVa = mdl.MappedSystemVa = bytes.data();
        mdl.ByteCount = bytes.size();
        mdl.MdlFlags = i == 0 && !shape.mappable ? 0 : MDL_SOURCE_IS_NONPAGED_POOL;
        *std::exchange(link, &mdl.Next) = m_descriptor->Private.Tail = &mdl;
    }

    NDIS_SET_PACKET_HEADER_SIZE(m_descriptor, ethernetHeaderSize);
    // VLAN 5 with priority 3 becomes 5 << 4 | 3, which is 83. tagOf shifts and masks it back into
    // 5 and 3.
    NDIS_PER_PACKET_INFO_FROM_PACKET(m_descriptor, Ieee8021QInfo) =
        reinterpret_cast<PVOID>(ULONG_PTR{tag.id} << vlanIdShift | tag.priority);
    headerOf(*m_descriptor).stackRoom = shape.stackRoom;
    headerOf(*m_descriptor).owner = this;
}

Packet::~Packet()
{
    deleteDescriptor(m_descriptor);
}

Packet& Packet::of(NdisPacket& descriptor)
{
    return *headerOf(descriptor).owner;
}

NdisPacket& Packet::handOver(std::unique_ptr<Packet> packet)
{
    return packet.release()->descriptor();
}

Bytes frameOf(NdisPacket& packet)
{
    Bytes frame;
    for (PNDIS_BUFFER buffer = packet.Private.Head; buffer != nullptr; buffer = buffer->Next) {
        const auto* start = static_cast<const uint8_t*>(buffer->MappedSystemVa);
        frame.insert(frame.end(), start, start + buffer->ByteCount);
    }
    return frame;
}

VlanTag tagOf(NdisPacket& packet)
{
    const auto info = reinterpret_cast<ULONG_PTR>(NDIS_PER_PACKET_INFO_FROM_PACKET(&packet, Ieee8021QInfo));
    return {static_cast<uint16_t>(info >> vlanIdShift & vlanIdMask), static_cast<uint8_t>(info & priorityMask)};
}

} // namespace lab
