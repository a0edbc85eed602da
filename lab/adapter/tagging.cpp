#include "lab/adapter/tagging.h"

#include <algorithm>
#include <array>

namespace lab {
namespace {

constexpr size_t tagSize = 4;
constexpr std::array<uint8_t, 2> tagType = {0x81, 0x00};
constexpr unsigned priorityShift = 13;

} // namespace

void insertTag(Bytes& frame, VlanTag tag)
{
    if (tag == VlanTag{} || frame.size() < etherTypeOffset)
        return;
    const unsigned control = tag.priority << priorityShift | tag.id;
    const std::array<uint8_t, tagSize> bytes = {tagType[0], tagType[1], uint8_t(control >> 8), uint8_t(control)};
    frame.insert(frame.begin() + etherTypeOffset, bytes.begin(), bytes.end());
}

VlanTag stripTag(Bytes& frame)
{
    if (frame.size() < etherTypeOffset + tagSize)
        return {};
    const auto tag = frame.begin() + etherTypeOffset;
    if (!std::equal(tagType.begin(), tagType.end(), tag))
        return {};
    const unsigned control = tag[2] << 8 | tag[3];
    frame.erase(tag, tag + tagSize);
    return {uint16_t(control & vlanIdMask), uint8_t(control >> priorityShift)};
}

} // namespace lab
