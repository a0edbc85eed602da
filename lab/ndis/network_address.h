#pragma once

#include <array>
#include <cstdint>

namespace lab {

/// What a protocol sets with OID_GEN_NETWORK_LAYER_ADDRESSES: a NETWORK_ADDRESS_LIST with one NETWORK_ADDRESS_IP.
#pragma pack(push, 1)
struct OneIpv4Address {
    static constexpr uint16_t tcpIpProtocol = 2;

    uint32_t count = 1;
    uint16_t listType = tcpIpProtocol;
    uint16_t length = sizeof port + sizeof address + sizeof zeros;
    uint16_t type = tcpIpProtocol;
    uint32_t port = 0;
    std::array<uint8_t, 4> address{};
    std::array<uint8_t, 8> zeros{};
};
#pragma pack(pop)
static_assert(sizeof(OneIpv4Address) == 26);

} // namespace lab
