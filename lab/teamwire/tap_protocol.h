#pragma once

#include "lab/ndis/virtual_adapter.h"
#include "lab/teamwire/posix.h"

#include <thread>

namespace teamwire {

/// Puts Linux's TCP/IP above a virtual adapter, through a TAP device with the adapter's address and link.
class TapProtocol final : public lab::Protocol {
public:
    TapProtocol(lab::VirtualAdapter& adapter, const std::string& name);

    bool isRunning() const { return m_adapter.isRunning(); }

    void started() override;
    void stopping() override;
    bool receive(lab::NdisPacket& packet) override;
    void sendComplete(lab::NdisPacket& packet, lab::Status status) override;
    void status(lab::Status status) override;

private:
    void request(lab::Request::Kind kind, uint32_t oid, std::span<uint8_t> buffer);
    void setCarrier(bool up) const;
    void learnAddress(std::span<const uint8_t> frame);
    void forward(std::span<const uint8_t> frame);
    void run(const std::stop_token& stop);

    lab::VirtualAdapter& m_adapter;
    const FileDescriptor m_tap;
    uint32_t m_ipAddress = 0; ///< In network byte order. The reader's.
    std::jthread m_reader;
};

} // namespace teamwire
