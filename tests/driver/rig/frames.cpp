#include "tests/driver/rig/frames.h"

#include <algorithm>

using lab::bytesOf;

namespace {

constexpr size_t sourceOffset = 6;
constexpr size_t typeOffset = 12;
constexpr size_t minimumFrameSize = 60;
constexpr size_t lacpduSize = 124;
constexpr size_t actorOffset = 18;

enum EtherType : uint16_t { Ipv4 = 0x0800, Arp = 0x0806, Dot1q = 0x8100, Slow = 0x8809, Experimental = 0x88B5 };

Bytes ethernet(const MacAddress& destination, const MacAddress& source, EtherType type)
{
    return bytesOf(destination) + bytesOf(source) + bigEndian(type, 2);
}

Bytes partyTlv(uint8_t type, const LacpParty& party)
{
    constexpr uint8_t length = 20;
    return resized(Bytes{type, length} + bigEndian(party.systemPriority, 2) + bytesOf(party.system) +
                       bigEndian(party.key, 2) + bigEndian(party.portPriority, 2) + bigEndian(party.port, 2) +
                       Bytes{party.state},
                   length);
}

LacpParty partyAt(const Bytes& frame, size_t offset)
{
    const auto byte = [&] { return frame.at(offset++); };
    const auto word = [&] {
        const uint8_t high = byte();
        return static_cast<uint16_t>(high << 8 | byte());
    };
    return {word(), {byte(), byte(), byte(), byte(), byte(), byte()}, word(), word(), word(), byte()};
}

} // namespace

Bytes operator+(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Bytes bigEndian(uint32_t value, size_t width)
{
    Bytes bytes = resized(bytesOf(value), width);
    std::reverse(bytes.begin(), bytes.end());
    return bytes;
}

Bytes words(std::initializer_list<uint32_t> values)
{
    Bytes bytes;
    for (const uint32_t value : values)
        bytes = bytes + bytesOf(value);
    return bytes;
}

Bytes resized(Bytes bytes, size_t size)
{
    bytes.resize(size);
    return bytes;
}

Bytes patched(Bytes bytes, size_t offset, const Bytes& patch)
{
    for (const uint8_t byte : patch)
        bytes.at(offset++) = byte;
    return bytes;
}

Bytes frameTo(const MacAddress& destination, size_t size)
{
    return resized(ethernet(destination, peerAddress, Experimental) + Bytes{'d', 'a', 't', 'a'}, size);
}

Bytes tcpFrame(const Flow& flow, const MacAddress& destination)
{
    const Bytes ipUpToAddresses = {0x45, 0, 0, 40, 0, 0, 0, 0, 64, 6, 0, 0};
    return resized(ethernet(destination, peerAddress, Ipv4) + ipUpToAddresses + bigEndian(flow.source, 4) +
                       bigEndian(flow.destination, 4) + bigEndian(flow.sourcePort, 2) +
                       bigEndian(flow.destinationPort, 2),
                   minimumFrameSize);
}

Bytes gratuitousArp(const MacAddress& sender, uint32_t ipAddress)
{
    const Bytes ipv4OverEthernetRequest = {0, 1, 8, 0, 6, 4, 0, 1};
    return resized(ethernet(broadcastAddress, sender, Arp) + ipv4OverEthernetRequest + bytesOf(sender) +
                       bigEndian(ipAddress, 4) + bytesOf(broadcastAddress) + bigEndian(ipAddress, 4),
                   minimumFrameSize);
}

Bytes tagged(Bytes frame, lab::VlanTag tag)
{
    const Bytes bytes = bigEndian(Dot1q, 2) + bigEndian(tag.priority << 13 | tag.id, 2);
    frame.insert(frame.begin() + typeOffset, bytes.begin(), bytes.end());
    return frame;
}

Bytes withSource(Bytes frame, const MacAddress& source)
{
    return patched(std::move(frame), sourceOffset, bytesOf(source));
}

Bytes lacpdu(const MacAddress& source, const LacpParty& actor, const LacpParty& partner)
{
    const Bytes subtypeAndVersion = {1, 1};
    const Bytes collectorWithDelay = {3, 16, 0, 10};
    return resized(ethernet(slowProtocolsAddress, source, Slow) + subtypeAndVersion + partyTlv(1, actor) +
                       partyTlv(2, partner) + collectorWithDelay,
                   lacpduSize);
}

bool isLacpdu(const Bytes& frame)
{
    return frame.size() == lacpduSize && frame[typeOffset] == Slow >> 8;
}

LacpParty actorOf(const Bytes& lacpdu)
{
    return partyAt(lacpdu, actorOffset);
}
