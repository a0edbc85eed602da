#include "lab/teamwire/wire_member.h"

#include "lab/teamwire/options.h"

#include <arpa/inet.h>
#include <linux/ethtool.h>
#include <linux/if_ether.h>
#include <linux/if_packet.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>

#include <cstring>
#include <fstream>

namespace teamwire {
namespace {

/// What precedes each frame with PACKET_VNET_HDR. Linux's own declaration is not valid C++.
struct OffloadHeader {
    static constexpr uint8_t needsChecksum = 1;

    uint8_t flags;
    uint8_t segmentation;
    uint16_t headerLength;
    uint16_t segmentSize;
    uint16_t checksumStart;
    uint16_t checksumOffset;
};

/// A sender on this machine leaves the checksum to hardware that a virtual cable does not have.
void completeChecksum(lab::Bytes& frame, const OffloadHeader& offload)
{
    const size_t field = offload.checksumStart + offload.checksumOffset;
    if (!(offload.flags & OffloadHeader::needsChecksum) || field + sizeof(uint16_t) > frame.size())
        return;

    uint32_t sum = 0;
    for (size_t index = offload.checksumStart; index < frame.size(); index += 2)
        sum += frame[index] << 8 | (index + 1 < frame.size() ? frame[index + 1] : 0);
    while (sum > UINT16_MAX)
        sum = (sum & UINT16_MAX) + (sum >> 16);
    const uint16_t checksum = htons(~sum);
    std::memcpy(&frame[field], &checksum, sizeof checksum);
}

/// Linux takes the tag out of a frame before a packet socket sees it.
void restoreTag(lab::Bytes& frame, const tpacket_auxdata& details)
{
    if (!(details.tp_status & TP_STATUS_VLAN_VALID))
        return;
    const lab::Bytes tag = lab::bytesOf(std::array{htons(ETH_P_8021Q), htons(details.tp_vlan_tci)});
    frame.insert(frame.begin() + offsetof(ethhdr, h_proto), tag.begin(), tag.end());
}

} // namespace

ScopedSysctl::ScopedSysctl(const std::string& path) : m_path("/proc/sys/" + path)
{
    if (std::ifstream(m_path) >> m_formerValue)
        std::ofstream(m_path) << 1;
}

ScopedSysctl::~ScopedSysctl()
{
    if (!m_formerValue.empty())
        std::ofstream(m_path) << m_formerValue;
}

WireMember::WireMember(lab::Scheduler& scheduler, const std::string& interface)
    : m_interface(interface), m_socket(checked(socket(AF_PACKET, SOCK_RAW, 0), "opening a packet socket")),
      m_adapter(scheduler, widen("\\Device\\{" + interface + "}"), readTraits()),
      m_withoutIpv4("net/ipv4/conf/" + interface + "/rp_filter"),
      m_withoutIpv6("net/ipv6/conf/" + interface + "/disable_ipv6")
{
    listen();
    m_adapter.onTransmit = [this](const lab::Bytes& frame) { transmit(frame); };
    m_adapter.setLink(hasCarrier());
    m_reader = std::jthread([this](const std::stop_token& stop) { run(stop); });
}

lab::AdapterTraits WireMember::readTraits() const
{
    lab::AdapterTraits traits;
    ifreq request = interfaceRequest(m_interface);
    checked(ioctl(m_socket, SIOCGIFHWADDR, &request), m_interface);
    std::memcpy(traits.permanentAddress.data(), request.ifr_hwaddr.sa_data, sizeof(MacAddress));
    checked(ioctl(m_socket, SIOCGIFMTU, &request), m_interface);
    traits.maxFrameSize = request.ifr_mtu;
    return traits;
}

/// To every frame: the filtering is the adapter model's.
void WireMember::listen()
{
    const auto setOption = [&](int level, int name, const auto& value) {
        checked(setsockopt(m_socket, level, name, &value, sizeof value), m_interface);
    };
    constexpr int receiveBufferSize = 4 << 20;
    const int index = static_cast<int>(if_nametoindex(m_interface.c_str()));

    setOption(SOL_SOCKET, SO_RCVBUF, receiveBufferSize);
    for (const int option : {PACKET_AUXDATA, PACKET_VNET_HDR, PACKET_IGNORE_OUTGOING})
        setOption(SOL_PACKET, option, 1);
    setOption(SOL_PACKET, PACKET_ADD_MEMBERSHIP, packet_mreq{index, PACKET_MR_PROMISC, 0, {}});

    const sockaddr_ll address = {AF_PACKET, htons(ETH_P_ALL), index, 0, 0, 0, {}};
    checked(bind(m_socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), m_interface);
}

bool WireMember::hasCarrier() const
{
    // The interface's flags follow the carrier up to a second late, so they are only the second choice.
    ethtool_value link = {ETHTOOL_GLINK, 0};
    ifreq request = interfaceRequest(m_interface);
    request.ifr_data = reinterpret_cast<char*>(&link);
    if (ioctl(m_socket, SIOCETHTOOL, &request) == 0)
        return link.data != 0;
    return ioctl(m_socket, SIOCGIFFLAGS, &request) == 0 && (request.ifr_flags & IFF_RUNNING);
}

/// As on any cable, a frame that cannot go is lost.
void WireMember::transmit(const lab::Bytes& frame) const
{
    lab::Bytes message = lab::bytesOf(OffloadHeader{});
    message.insert(message.end(), frame.begin(), frame.end());
    send(m_socket, message.data(), message.size(), 0);
}

void WireMember::receiveFrame()
{
    OffloadHeader offload = {};
    iovec parts[] = {{&offload, sizeof offload}, {m_buffer.data(), m_buffer.size()}};
    alignas(cmsghdr) uint8_t control[CMSG_SPACE(sizeof(tpacket_auxdata))] = {};
    msghdr message = {nullptr, 0, parts, std::size(parts), control, sizeof control, 0};
    const ssize_t length = recvmsg(m_socket, &message, MSG_DONTWAIT) - static_cast<ssize_t>(sizeof offload);
    if (length < ETH_HLEN)
        return;

    tpacket_auxdata details;
    std::memcpy(&details, CMSG_DATA(reinterpret_cast<cmsghdr*>(control)), sizeof details);
    lab::Bytes frame(m_buffer.begin(), m_buffer.begin() + length);
    completeChecksum(frame, offload);
    restoreTag(frame, details);
    m_adapter.receive(frame);
}

void WireMember::run(const std::stop_token& stop)
{
    constexpr std::chrono::milliseconds carrierInterval(10);
    for (auto nextLook = std::chrono::steady_clock::now(); !stop.stop_requested();) {
        if (m_socket.waitForInput())
            receiveFrame();
        if (const auto now = std::chrono::steady_clock::now(); now >= nextLook) {
            nextLook = now + carrierInterval;
            if (const bool carrier = hasCarrier(); carrier != m_adapter.hasLink())
                m_adapter.setLink(carrier);
        }
    }
}

} // namespace teamwire
