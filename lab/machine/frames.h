// The frames that the lab machine makes up.
#pragma once

#include "common/mac_address.h"
#include "lab/ndis/types.h"

#include <optional>

namespace lab {

/// The two EtherTypes that IEEE 802 sets aside for experiments.
enum class FrameKind : uint16_t { Test = 0x88B5, Trickle = 0x88B6 };

inline constexpr MacAddress allHostsAddress{0x01, 0x00, 0x5E, 0x00, 0x00, 0x01};

/// One of 256 other computers on the network.
constexpr MacAddress stationAddress(uint32_t number)
{
    return {0x02, 0x00, 0x00, 0x00, 0x01, static_cast<uint8_t>(number)};
}

/// With a VLAN id other than 0, the frame carries a tag.
Bytes makeFrame(FrameKind kind, const MacAddress& destination, const MacAddress& source, uint32_t vlanId = 0);

/// The VLAN id of a test frame, 0 when it is untagged; nothing for any other frame.
std::optional<uint32_t> vlanOfTestFrame(Bytes frame);

} // namespace lab
