/*
 * Builds the lab's Ethernet frames, with the VLAN tag put in last, and recognises test frames by
 * taking the tag out first.
 */
#include "lab/machine/frames.h"

#include "lab/adapter/tagging.h"

#include <algorithm>

namespace lab {
namespace {

constexpr size_t payloadSize = 500;

std::array<uint8_t, 2> etherTypeOf(FrameKind kind)
{
    const auto type = static_cast<uint16_t>(kind);
    // High byte first, as on the wire: 0x88B5 becomes 0x88, 0xB5.
    return {static_cast<uint8_t>(type >> 8), static_cast<uint8_t>(type)};
}

} // namespace

Bytes makeFrame(FrameKind kind, const MacAddress& destination, const MacAddress& source, uint32_t vlanId)
{
    Bytes frame(ethernetHeaderSize + payloadSize);
    std::ranges::copy(source, std::ranges::copy(destination, frame.begin()).out);
    std::ranges::copy(etherTypeOf(kind), frame.begin() + etherTypeOffset);
    insertTag(frame, {static_cast<uint16_t>(vlanId)});
    return frame;
}

std::optional<uint32_t> vlanOfTestFrame(Bytes frame)
{
    // Stripping brings the EtherType back to its untagged offset. The frame is a copy, so the
    // caller's keeps its tag.
    const VlanTag tag = stripTag(frame);
    const auto type = etherTypeOf(FrameKind::Test);
    if (frame.size() < ethernetHeaderSize || !std::equal(type.begin(), type.end(), frame.begin() + etherTypeOffset))
        return std::nullopt;
    return tag.id;
}

} // namespace lab
