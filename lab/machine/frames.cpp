#include "lab/machine/frames.h"

namespace lab {
namespace {

constexpr uint16_t vlanEtherType = 0x8100;
constexpr uint16_t vlanIdMask = 0x0FFF;
constexpr size_t etherTypeOffset = 12;
constexpr size_t tagSize = 4;
constexpr size_t payloadSize = 500;

void appendWord(Bytes& frame, uint16_t word)
{
    frame.push_back(word >> 8);
    frame.push_back(word & UINT8_MAX);
}

uint16_t wordAt(const Bytes& frame, size_t offset)
{
    return offset + 1 < frame.size() ? frame[offset] << 8 | frame[offset + 1] : 0;
}

} // namespace

Bytes makeFrame(FrameKind kind, const MacAddress& destination, const MacAddress& source, uint32_t vlanId)
{
    Bytes frame(destination.begin(), destination.end());
    for (const uint8_t byte : source)
        frame.push_back(byte);
    if (vlanId != 0) {
        appendWord(frame, vlanEtherType);
        appendWord(frame, vlanId);
    }
    appendWord(frame, static_cast<uint16_t>(kind));
    frame.resize(frame.size() + payloadSize);
    return frame;
}

std::optional<uint32_t> vlanOfTestFrame(const Bytes& frame)
{
    const bool tagged = wordAt(frame, etherTypeOffset) == vlanEtherType;
    if (wordAt(frame, etherTypeOffset + (tagged ? tagSize : 0)) != static_cast<uint16_t>(FrameKind::Test))
        return std::nullopt;
    return tagged ? wordAt(frame, etherTypeOffset + sizeof vlanEtherType) & vlanIdMask : 0;
}

} // namespace lab
