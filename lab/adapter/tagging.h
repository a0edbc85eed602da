// 802.1Q tags in frames as they are on the wire.
#pragma once

#include "lab/ndis/packet.h"

namespace lab {

/// Where the EtherType of an untagged frame stands, and the tag of a tagged one.
inline constexpr size_t etherTypeOffset = 12;

/// An empty tag leaves the frame untagged.
void insertTag(Bytes& frame, VlanTag tag);

/// Answers an empty tag for an untagged frame.
VlanTag stripTag(Bytes& frame);

} // namespace lab
