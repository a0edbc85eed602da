#include "rvim5x/datapath/flow_hash.h"

namespace {

constexpr uint8_t ipProtocolTcp = 6;
constexpr uint8_t ipDontFragment = 0x40;
constexpr uint8_t ipHeaderWordsMask = 0x0F;

constexpr uint32_t goldenRatio = 0x9E3779B9;
constexpr uint32_t hashSeed = 0xC44E756A;
constexpr uint32_t destinationHashMask = 7;

/// The mixing step of Bob Jenkins' lookup2 hash.
uint32_t mix(uint32_t a, uint32_t b, uint32_t c)
{
    const auto round = [&](int first, int second, int third) {
        a = (a - b - c) ^ (c >> first);
        b = (b - c - a) ^ (a << second);
        c = (c - a - b) ^ (b >> third);
    };
    round(13, 8, 13);
    round(12, 16, 5);
    round(3, 10, 15);
    return c;
}

/// `headers` holds tcpFrameHeadersSize bytes.
uint32_t hashHeaders(const uint8_t* headers)
{
    const auto& ethernet = *reinterpret_cast<const EthernetHeader*>(headers);
    const auto& ip = *reinterpret_cast<const Ipv4Header*>(headers + sizeof(EthernetHeader));
    const size_t ipHeaderLength = (ip.versionAndLength & ipHeaderWordsMask) * sizeof(uint32_t);
    if (ethernet.type != EtherType::Ipv4 || ipHeaderLength > sizeof(Ipv4Header) || ip.protocol != ipProtocolTcp ||
        (ip.flagsAndHighOffset & ~ipDontFragment) != 0)
        return 0;

    const auto& ports = *reinterpret_cast<const TcpPorts*>(headers + sizeof(EthernetHeader) + ipHeaderLength);
    if (ports.source == 0 || ports.destination == 0 || ip.source == 0 || ip.destination == 0)
        return 0;
    const uint32_t bothPorts = uint32_t{ports.destination} << 16 | ports.source;
    return mix((ip.source ^ ip.destination) + goldenRatio, bothPorts + goldenRatio, hashSeed);
}

/// False when the packet is shorter, or a buffer on the way cannot be mapped.
bool gather(NDIS_PACKET& packet, Bytes target)
{
    for (NDIS_BUFFER* buffer = packet.Private.Head; buffer && !target.empty(); buffer = buffer->Next) {
        const ConstBytes piece = mapBuffer(buffer);
        if (!piece.data())
            return false;
        target = target.subspan(copyBytes(target, piece));
    }
    return target.empty();
}

} // namespace

uint32_t rvTeamFlowHash(NDIS_PACKET& packet)
{
    if (const ConstBytes first = firstBuffer(packet); first.size() >= tcpFrameHeadersSize)
        return hashHeaders(first.data());
    uint8_t headers[tcpFrameHeadersSize];
    return gather(packet, headers) ? hashHeaders(headers) : 0;
}

uint32_t destinationHash(NDIS_PACKET& packet)
{
    uint32_t hash = 0;
    for (const uint8_t byte : readAt<MacAddress>(firstBuffer(packet)).value_or(MacAddress{}))
        hash ^= byte;
    return hash & destinationHashMask;
}
