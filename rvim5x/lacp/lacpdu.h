// The frame of the Link Aggregation Control Protocol.
#pragma once

#include "rvim5x/datapath/frames.h"
#include "rvim5x/kernel/bytes.h"

/// One end of a link, in the form that it has on the wire.
struct LacpEnd {
    BigEndian<uint16_t> systemPriority;
    MacAddress system;
    BigEndian<uint16_t> key;
    BigEndian<uint16_t> portPriority;
    BigEndian<uint16_t> port;
    uint8_t state; ///< LacpState bits.

    bool has(uint8_t bit) const { return (state & bit) != 0; }
    void set(uint8_t bit, bool on) { state = on ? state | bit : state & ~bit; }
};

enum class TlvType : uint8_t { Terminator = 0, Actor = 1, Partner = 2, Collector = 3 };

struct LacpEndTlv {
    TlvType type;
    uint8_t length;
    LacpEnd end;
    uint8_t reserved[3];
};

struct CollectorTlv {
    TlvType type;
    uint8_t length;
    BigEndian<uint16_t> maxDelay; ///< In tens of microseconds.
    uint8_t reserved[12];
};

struct Lacpdu {
    EthernetHeader ethernet;
    uint8_t subtype;
    uint8_t version;
    LacpEndTlv actor;
    LacpEndTlv partner;
    CollectorTlv collector;
    TlvType terminator;
    uint8_t terminatorLength;
    uint8_t reserved[50];
};
static_assert(sizeof(Lacpdu) == 124 && offsetof(Lacpdu, partner) == 36 && offsetof(Lacpdu, reserved) == 74);

inline constexpr uint8_t lacpSubtype = 1;

/// Marker and OAM frames go to the same address. Version and TLV headers are not examined, and the reserved tail
/// may be missing.
inline bool isLacpdu(ConstBytes frame)
{
    if (frame.size() < offsetof(Lacpdu, reserved))
        return false;
    const auto& ethernet = *reinterpret_cast<const EthernetHeader*>(frame.data());
    return ethernet.destination == slowProtocolsAddress && ethernet.type == EtherType::SlowProtocols &&
           frame[offsetof(Lacpdu, subtype)] == lacpSubtype;
}

constexpr Lacpdu makeLacpdu(const MacAddress& source, const LacpEnd& actor, const LacpEnd& partner)
{
    constexpr uint8_t version = 1;
    constexpr uint16_t collectorMaxDelay = 10;
    return {.ethernet = {slowProtocolsAddress, source, EtherType::SlowProtocols},
            .subtype = lacpSubtype,
            .version = version,
            .actor = {TlvType::Actor, sizeof(LacpEndTlv), actor, {}},
            .partner = {TlvType::Partner, sizeof(LacpEndTlv), partner, {}},
            .collector = {TlvType::Collector, sizeof(CollectorTlv), collectorMaxDelay, {}},
            .terminator = TlvType::Terminator,
            .terminatorLength = 0,
            .reserved = {}};
}
