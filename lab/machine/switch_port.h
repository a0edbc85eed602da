#pragma once

#include "lab/ndis/types.h"

#include <array>
#include <mutex>

namespace lab {

/// The far end of a cable: a port of one switch that aggregates with whoever speaks LACP to it. It agrees to all it
/// hears, which is enough for an 802.3ad team to come up. Safe to use from any thread.
class SwitchPort {
public:
    /// One side of a link, as an LACPDU describes it, in network byte order.
    struct LacpSide {
        std::array<uint8_t, 2> systemPriority;
        std::array<uint8_t, 6> system;
        std::array<uint8_t, 2> key;
        std::array<uint8_t, 2> portPriority;
        std::array<uint8_t, 2> port;
        uint8_t state;
        std::array<uint8_t, 3> reserved;
    };

    explicit SwitchPort(uint16_t number) : m_number(number) {}

    void hear(const Bytes& frame);
    Bytes lacpdu() const;

private:
    uint16_t m_number;
    mutable std::mutex m_mutex;
    LacpSide m_partner{};
};

} // namespace lab
