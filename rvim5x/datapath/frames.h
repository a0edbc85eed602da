// What the driver reads and builds on the wire. No struct here needs alignment.
#pragma once

#include "common/mac_address.h"

#include <cstddef>

template <typename T>
class BigEndian {
public:
    BigEndian() = default;
    constexpr BigEndian(T value) : m_bytes()
    {
        for (size_t i = sizeof(T); i-- > 0; value >>= 8)
            m_bytes[i] = static_cast<uint8_t>(value);
    }

    constexpr operator T() const
    {
        const T high = m_bytes[0] << 8 | m_bytes[1];
        if constexpr (sizeof(T) == sizeof(uint16_t))
            return high;
        else
            return high << 16 | m_bytes[2] << 8 | m_bytes[3];
    }

private:
    uint8_t m_bytes[sizeof(T)];
};

using Ipv4Address = BigEndian<uint32_t>;

inline constexpr MacAddress slowProtocolsAddress = {0x01, 0x80, 0xC2, 0x00, 0x00, 0x02};

namespace EtherType {
inline constexpr uint16_t Ipv4 = 0x0800;
inline constexpr uint16_t Arp = 0x0806;
inline constexpr uint16_t SlowProtocols = 0x8809;
} // namespace EtherType

struct EthernetHeader {
    MacAddress destination;
    MacAddress source;
    BigEndian<uint16_t> type;
};
static_assert(sizeof(EthernetHeader) == 14);

struct Ipv4Header {
    uint8_t versionAndLength;
    uint8_t typeOfService;
    BigEndian<uint16_t> totalLength;
    BigEndian<uint16_t> identification;
    uint8_t flagsAndHighOffset;
    uint8_t lowOffset;
    uint8_t timeToLive;
    uint8_t protocol;
    BigEndian<uint16_t> checksum;
    Ipv4Address source;
    Ipv4Address destination;
};
static_assert(sizeof(Ipv4Header) == 20);

struct TcpPorts {
    BigEndian<uint16_t> source;
    BigEndian<uint16_t> destination;
};

/// The headers of a TCP segment in an IPv4 packet, neither with options.
inline constexpr uint32_t tcpFrameHeadersSize = 54;

struct ArpFrame {
    EthernetHeader ethernet;
    BigEndian<uint16_t> hardwareType;
    BigEndian<uint16_t> protocolType;
    uint8_t hardwareLength;
    uint8_t protocolLength;
    BigEndian<uint16_t> operation;
    MacAddress senderHardware;
    Ipv4Address senderAddress;
    MacAddress targetHardware;
    Ipv4Address targetAddress;
    uint8_t padding[18];
};
static_assert(sizeof(ArpFrame) == 60);

constexpr ArpFrame gratuitousArp(const MacAddress& sender, const Ipv4Address& address)
{
    constexpr uint16_t ethernetHardware = 1;
    constexpr uint16_t request = 1;
    return {.ethernet = {broadcastAddress, sender, EtherType::Arp},
            .hardwareType = ethernetHardware,
            .protocolType = EtherType::Ipv4,
            .hardwareLength = sizeof(MacAddress),
            .protocolLength = sizeof(Ipv4Address),
            .operation = request,
            .senderHardware = sender,
            .senderAddress = address,
            .targetHardware = broadcastAddress,
            .targetAddress = address,
            .padding = {}};
}
