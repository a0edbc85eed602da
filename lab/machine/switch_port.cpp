/*
 * Plays the switch's half of LACP for one cable. hear keeps the actor part of the latest LACPDU
 * from the adapter, and lacpdu sends it back as the partner, beside a fixed actor that is in
 * service. Until something is heard, the partner is all zeros.
 */
#include "lab/machine/switch_port.h"

#include "common/team_status.h"
#include "lab/machine/record_bytes.h"

namespace lab {
namespace {

constexpr MacAddress slowProtocolsAddress{0x01, 0x80, 0xC2, 0x00, 0x00, 0x02};
constexpr MacAddress switchAddress{0x02, 0x00, 0x00, 0x00, 0x00, 0x01};
constexpr std::array<uint8_t, 2> middlePriority{0x80, 0x00};
constexpr std::array<uint8_t, 2> switchKey{0x00, 0x01};
constexpr uint8_t inService = LacpState::Activity | LacpState::Aggregation | LacpState::Synchronization |
                              LacpState::Collecting | LacpState::Distributing;

// Byte arrays leave no padding, so the struct can be copied to and from a frame as it is. Each
// side has 18 bytes, and its length of 20 includes the type and length bytes.
struct Lacpdu {
    MacAddress destination = slowProtocolsAddress;
    MacAddress source = switchAddress;
    std::array<uint8_t, 4> etherTypeSubtypeVersion{0x88, 0x09, 1, 1};
    std::array<uint8_t, 2> actorTypeLength{1, 20};
    SwitchPort::LacpSide actor{};
    std::array<uint8_t, 2> partnerTypeLength{2, 20};
    SwitchPort::LacpSide partner{};
    std::array<uint8_t, 2> collectorTypeLength{3, 16};
    std::array<uint8_t, 66> zeros{};
};
static_assert(sizeof(Lacpdu) == 124);

} // namespace

void SwitchPort::hear(const Bytes& frame)
{
    // Other traffic comes through here too, and recordFrom would throw on a short frame.
    if (frame.size() < sizeof(Lacpdu))
        return;
    const auto heard = recordFrom<Lacpdu>(frame);
    if (heard.etherTypeSubtypeVersion != Lacpdu{}.etherTypeSubtypeVersion)
        return;
    const std::lock_guard lock(m_mutex);
    m_partner = heard.actor;
}

Bytes SwitchPort::lacpdu() const
{
    // High byte first: port 0x0103 becomes 01 03.
    const std::array<uint8_t, 2> port{static_cast<uint8_t>(m_number >> 8), static_cast<uint8_t>(m_number)};
    const std::lock_guard lock(m_mutex);
    return bytesOf(Lacpdu{.actor = {middlePriority, switchAddress, switchKey, middlePriority, port, inService, {}},
                          .partner = m_partner});
}

} // namespace lab
