#pragma once

#include "lab/ndis/types.h"

#include <memory>

namespace lab {

inline constexpr uint32_t ethernetHeaderSize = 14;
inline constexpr uint32_t vlanIdMask = 0xFFF;

/// The 802.1Q information that travels beside a frame.
struct VlanTag {
    uint16_t id = 0;
    uint8_t priority = 0;

    bool operator==(const VlanTag&) const = default;
};

/// How a frame is dressed as an NDIS packet.
struct PacketShape {
    bool stackRoom = true;
    std::vector<size_t> splits = {}; ///< The rising offsets at which a further buffer starts.
    bool mappable = true;            ///< False: the system has no address for the first buffer. Native hosts only.
};

/// A packet of a miniport or a protocol: a descriptor with buffers that hold a copy of a frame.
class Packet {
public:
    explicit Packet(std::span<const uint8_t> frame, VlanTag tag = {}, const PacketShape& shape = {});
    Packet(const Packet&) = delete;
    ~Packet();

    NdisPacket& descriptor() const { return *m_descriptor; }
    /// The descriptor must be one that descriptor() gave.
    static Packet& of(NdisPacket& descriptor);
    /// Leaves the packet to its descriptor, until whoever gets the descriptor back frees the packet through of().
    static NdisPacket& handOver(std::unique_ptr<Packet> packet);

private:
    struct Buffer;

    NdisPacket* m_descriptor;
    std::vector<Buffer> m_buffers;
};

Bytes frameOf(NdisPacket& packet);
VlanTag tagOf(NdisPacket& packet);

} // namespace lab
