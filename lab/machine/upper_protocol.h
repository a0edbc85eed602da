#pragma once

#include "lab/machine/adapter_device.h"
#include "lab/machine/frames.h"
#include "lab/machine/records.h"
#include "lab/ndis/virtual_adapter.h"

#include <optional>

namespace lab {

/// Stands where TCP/IP would, above one virtual adapter: it sets a packet filter and an IPv4 address, sends and counts
/// frames, and publishes the adapter's device while it runs.
class UpperProtocol final : public Protocol {
public:
    /// The host number ends the IPv4 address.
    UpperProtocol(VirtualAdapter& adapter, uint8_t hostNumber);

    const GUID& guid() const { return m_guid; }
    VirtualAdapter& adapter() const { return m_adapter; }
    /// Nothing unless the adapter runs.
    std::optional<VirtualAdapterState> state();
    uint32_t vlanId() const { return m_vlanId; }
    MacAddress address() const;
    FrameCounts counts() const { return {m_sent, m_received, 0}; }

    /// Does nothing unless the adapter runs.
    void send(FrameKind kind, const MacAddress& destination);

    void started() override;
    void stopping() override;
    bool receive(NdisPacket& packet) override;
    void sendComplete(NdisPacket& packet, Status status) override;

private:
    template <typename Record>
    Record request(Request::Kind kind, uint32_t oid, Record record = {});

    VirtualAdapter& m_adapter;
    const GUID m_guid;
    const uint8_t m_hostNumber;
    std::optional<AdapterDevice> m_device;
    mutable std::mutex m_mutex; ///< Guards the address.
    MacAddress m_address{};
    std::atomic<uint32_t> m_vlanId = 0;
    std::atomic<uint32_t> m_sent = 0;
    std::atomic<uint32_t> m_received = 0;
};

} // namespace lab
