#include "lab/teamwire/tap_protocol.h"

#include "lab/ndis/network_address.h"
#include "lab/ndis/packet.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <linux/if_tun.h>
#include <netinet/if_ether.h>
#include <sys/ioctl.h>

#include <cstring>
#include <ndis.h>

namespace teamwire {
namespace {

using Kind = lab::Request::Kind;

constexpr std::chrono::milliseconds pauseWhileDown(10);

} // namespace

TapProtocol::TapProtocol(lab::VirtualAdapter& adapter, const std::string& name)
    : m_adapter(adapter), m_tap(checked(open("/dev/net/tun", O_RDWR | O_NONBLOCK), "opening /dev/net/tun"))
{
    ifreq device = interfaceRequest(name);
    device.ifr_flags = IFF_TAP | IFF_NO_PI;
    checked(ioctl(m_tap, TUNSETIFF, &device), "creating " + name);
}

void TapProtocol::started()
{
    ifreq device = {};
    device.ifr_hwaddr.sa_family = ARPHRD_ETHER;
    request(Kind::Query, OID_802_3_CURRENT_ADDRESS, lab::bytesIn(device.ifr_hwaddr.sa_data));
    ioctl(m_tap, SIOCSIFHWADDR, &device);

    uint32_t filter = NDIS_PACKET_TYPE_DIRECTED | NDIS_PACKET_TYPE_BROADCAST | NDIS_PACKET_TYPE_ALL_MULTICAST;
    request(Kind::Set, OID_GEN_CURRENT_PACKET_FILTER, lab::bytesIn(filter));
    m_reader = std::jthread([this](const std::stop_token& stop) { run(stop); });
}

void TapProtocol::stopping()
{
    m_reader = {};
}

bool TapProtocol::receive(lab::NdisPacket& packet)
{
    // This fails while the device is down, which drops the frame as it should.
    const lab::Bytes frame = lab::frameOf(packet);
    [[maybe_unused]] const ssize_t written = write(m_tap, frame.data(), frame.size());
    return false;
}

void TapProtocol::sendComplete(lab::NdisPacket& packet, lab::Status)
{
    delete &lab::Packet::of(packet);
}

void TapProtocol::status(lab::Status status)
{
    setCarrier(status == NDIS_STATUS_MEDIA_CONNECT);
}

void TapProtocol::request(Kind kind, uint32_t oid, std::span<uint8_t> buffer)
{
    lab::Request request{kind, oid, buffer};
    m_adapter.request(request);
}

void TapProtocol::setCarrier(bool up) const
{
    const int carrier = up;
    ioctl(m_tap, TUNSETCARRIER, &carrier);
}

/// The driver announces the stack's address after a failover. Windows' TCP/IP tells it that address; Linux's gives it
/// away in its ARP frames, whichever namespace the device has been moved to.
void TapProtocol::learnAddress(std::span<const uint8_t> frame)
{
    struct [[gnu::packed]] {
        ether_header ethernet;
        ether_arp arp;
    } headers;
    if (frame.size() < sizeof headers)
        return;
    std::memcpy(&headers, frame.data(), sizeof headers);
    uint32_t sender;
    std::memcpy(&sender, headers.arp.arp_spa, sizeof sender);
    if (headers.ethernet.ether_type != htons(ETHERTYPE_ARP) || sender == 0 || sender == m_ipAddress)
        return;

    m_ipAddress = sender;
    lab::OneIpv4Address list;
    std::memcpy(list.address.data(), &sender, sizeof sender);
    request(Kind::Set, OID_GEN_NETWORK_LAYER_ADDRESSES, lab::bytesIn(list));
}

void TapProtocol::forward(std::span<const uint8_t> frame)
{
    if (const lab::Gate::Pass pass{m_adapter.gate()}) {
        lab::NdisPacket* packet = &lab::Packet::handOver(std::make_unique<lab::Packet>(frame));
        m_adapter.send({&packet, 1});
    }
}

void TapProtocol::run(const std::stop_token& stop)
{
    lab::Bytes buffer(maxFrameLength);
    while (!stop.stop_requested()) {
        if (!m_tap.waitForInput())
            continue;
        const ssize_t length = read(m_tap, buffer.data(), buffer.size());
        if (length <= 0) {
            // A device that is down or deleted polls as ready.
            std::this_thread::sleep_for(pauseWhileDown);
            continue;
        }
        const std::span frame(buffer.data(), static_cast<size_t>(length));
        learnAddress(frame);
        forward(frame);
    }
}

} // namespace teamwire
