#pragma once

#include <array>
#include <cstdint>

/// An Ethernet address, in network byte order.
using MacAddress = std::array<uint8_t, 6>;

inline constexpr MacAddress broadcastAddress = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};

constexpr bool isGroupAddress(const MacAddress& address)
{
    return (address[0] & 1) != 0;
}
