#pragma once

#include "common/command_header.h"
#include "common/team_status.h"
#include "lab/ndis/virtual_adapter.h"
#include "tests/driver/rig/frames.h"

#include <utility>

/// The outcome of a request, with the whole buffer as it came back.
struct Answer {
    lab::Status status;
    uint32_t bytesDone = 0;
    uint32_t bytesNeeded = 0;
    Bytes buffer = {};

    bool operator==(const Answer&) const = default;
};

/// The protocol stack on a virtual adapter. It remembers all that reaches it.
class Stack : public lab::Protocol {
public:
    static constexpr uint32_t usualFilter = 0x0B; ///< Directed, multicast and broadcast.

    explicit Stack(lab::VirtualAdapter& adapter) : adapter(adapter) {}

    lab::VirtualAdapter& adapter;
    int starts = 0;
    int statusCompletions = 0;
    bool keepsPackets = false;
    lab::VlanTag lastCompletedTag;
    uintptr_t lastLargeSendBytes = 0;
    lab::Status lastPacketStatus = 0;
    /// In place of setting the usual filter at each start.
    std::function<void()> onStart;
    /// Inside each indication of a packet or a status.
    std::function<void()> onIndication;

    /// Does nothing unless the adapter runs.
    void send(const Bytes& frame, lab::VlanTag tag = {}, const lab::PacketShape& shape = {});
    void sendTogether(const std::vector<Bytes>& frames);
    void returnPackets();

    // Each of these gives what has come since it was last called.
    std::vector<Bytes> received() { return std::exchange(m_received, {}); }
    std::vector<lab::Status> completions() { return std::exchange(m_completions, {}); }
    std::vector<lab::Status> statuses() { return std::exchange(m_statuses, {}); }

    Answer query(uint32_t oid, Bytes buffer);
    /// The answer has no buffer.
    Answer set(uint32_t oid, Bytes buffer);
    /// The answer to a query for up to 8 bytes; all ones if it fails.
    uint64_t number(uint32_t oid);
    MacAddress address();
    bool isConnected();
    Answer setFilter(uint32_t filter);
    Answer setMulticastList(const std::vector<MacAddress>& list);
    /// In host byte order.
    Answer setIpAddresses(const std::vector<uint32_t>& addresses);
    TeamInfoReply teamInfo();
    MemberBindInfo memberInfo(const lab::Text& guid);

    void started() override;
    bool receive(lab::NdisPacket& packet) override;
    void sendComplete(lab::NdisPacket& packet, lab::Status status) override;
    void status(lab::Status status) override;
    void statusComplete() override { ++statusCompletions; }

private:
    void sendPackets(std::vector<lab::NdisPacket*> packets);

    std::vector<Bytes> m_received;
    std::vector<lab::NdisPacket*> m_kept;
    std::vector<lab::Status> m_completions;
    std::vector<lab::Status> m_statuses;
};

Bytes commandRecord(Command command, const Bytes& payload);
/// A NETWORK_ADDRESS_LIST.
Bytes ipAddressList(const std::vector<uint32_t>& addresses);
