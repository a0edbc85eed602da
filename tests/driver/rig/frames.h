// Frames as they are on the wire, built byte by byte so that they owe nothing to the driver's own formats.
#pragma once

#include "common/mac_address.h"
#include "lab/ndis/packet.h"

using lab::Bytes;

inline constexpr MacAddress slowProtocolsAddress = {0x01, 0x80, 0xC2, 0x00, 0x00, 0x02};
inline constexpr MacAddress peerAddress = {0x02, 0xEE, 0x00, 0x00, 0x00, 0xEC}; ///< Its bytes cancel out in a hash.

constexpr MacAddress groupAddress(uint8_t number)
{
    return {0x01, 0x00, 0x5E, 0x00, 0x00, number};
}

/// Between these addresses, in host byte order.
struct Flow {
    uint32_t source = 0x0A000001;
    uint32_t destination = 0x0A000002;
    uint16_t sourcePort = 1024;
    uint16_t destinationPort = 80;
};

Bytes operator+(Bytes first, const Bytes& second);
Bytes bigEndian(uint32_t value, size_t width);
/// Little-endian 32-bit words.
Bytes words(std::initializer_list<uint32_t> values);
Bytes resized(Bytes bytes, size_t size);
Bytes patched(Bytes bytes, size_t offset, const Bytes& patch);

/// Of an EtherType that means nothing to the driver.
Bytes frameTo(const MacAddress& destination, size_t size = 60);
Bytes tcpFrame(const Flow& flow = {}, const MacAddress& destination = peerAddress);
Bytes gratuitousArp(const MacAddress& sender, uint32_t ipAddress);
Bytes tagged(Bytes frame, lab::VlanTag tag);
Bytes withSource(Bytes frame, const MacAddress& source);

/// One side's information in a LACPDU.
struct LacpParty {
    uint16_t systemPriority = 0;
    MacAddress system = {};
    uint16_t key = 0;
    uint16_t portPriority = 0;
    uint16_t port = 0;
    uint8_t state = 0;

    bool operator==(const LacpParty&) const = default;
};

Bytes lacpdu(const MacAddress& source, const LacpParty& actor, const LacpParty& partner);
bool isLacpdu(const Bytes& frame);
LacpParty actorOf(const Bytes& lacpdu);
