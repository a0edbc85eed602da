#pragma once

#include "common/mac_address.h"
#include "lab/ndis/miniport.h"
#include "lab/ndis/packet.h"

#include <deque>
#include <mutex>
#include <optional>

namespace lab {

inline constexpr uint32_t gigabit = 10'000'000; ///< In NDIS's unit of 100 bit/s.

/// What an adapter is able to do. The defaults fit a team with default properties.
struct AdapterTraits {
    MacAddress permanentAddress = {};
    bool directBind = true; ///< Answers the two OIDs that lend it a team's address.
    uint32_t linkSpeed = gigabit;
    uint32_t maxFrameSize = 1500;
    uint32_t lookahead = 1500;
    uint32_t macOptions = 0x24D; ///< Copy lookahead, transfers do not pend, no loopback, 802.1p, 802.1Q.
    uint32_t multicastListSize = 32;
    std::array<uint32_t, 4> checksumOffload = {0x1F, 0x1F, 0xF, 0xF}; ///< An NDIS_TASK_TCP_IP_CHECKSUM.
    uint32_t largeSendMaxSize = 64000;                                ///< 0: no large send.
    uint32_t largeSendMinSegments = 2;
    uint32_t rssQueues = 4; ///< 0: no RSS.
};

enum class Completion {
    AtOnce,
    Early, ///< Answers "pending", but has completed by then.
    Later, ///< On another thread.
    Held,  ///< Until release().
};

enum class ReceiveForm { Packet, PacketLowOnResources, Lookahead, LookaheadWithoutPacket };

/// The liberties that NDIS allows a miniport, and some failures.
struct AdapterHabits {
    Completion openAndClose = Completion::AtOnce;
    Completion requests = Completion::AtOnce;
    Completion sends = Completion::AtOnce;
    Status openStatus = statusSuccess;
    Status sendStatus = statusSuccess;
    ReceiveForm receiveForm = ReceiveForm::Packet;
    PacketShape receiveShape = {};
};

/// What the adapter has been told.
struct AdapterSettings {
    MacAddress currentAddress = {};
    uint32_t packetFilter = 0;
    std::vector<MacAddress> multicastList = {};
};

/// A network adapter with its driver. It filters and tags as hardware does. Safe to use from any thread.
class Adapter : public Miniport {
public:
    /// Sees each request first. It answers with a status, or leaves the request to the adapter.
    using RequestHook = std::function<std::optional<Status>(Request&)>;
    /// Sees a frame as it is on the wire, with its tag.
    using FrameHook = std::function<void(const Bytes&)>;

    Adapter(Scheduler& scheduler, Text name, const AdapterTraits& traits);

    /// The hooks are to be set before the adapter is in use, and are called without a lock.
    RequestHook onRequest;
    FrameHook onTransmit; ///< The cable.
    FrameHook onAccept;   ///< A frame has passed the filters.

    /// A frame arrives on the cable. False when there is no link or binding, or the filters reject it.
    bool receive(std::span<const uint8_t> frame);
    /// The link is up at first. A call is indicated even if it changes nothing.
    void setLink(bool up);
    bool hasLink() const { return m_link; }

    /// Answers at once, as for a request that does not come through the binding.
    Status answer(Request& request);

    const AdapterTraits& traits() const { return m_traits; }
    AdapterSettings settings() const;
    void setHabits(const AdapterHabits& habits);

    size_t heldCount() const;
    /// Completes one of the operations that are held, counted from the oldest.
    void release(size_t index = 0);
    /// Received packets that have not come back yet.
    int packetsOut() const { return m_packetsOut; }

protected:
    Status open() override;
    Status close() override;
    Status request(Request& request) override;
    void send(NdisPacket& packet) override;
    void returnPacket(NdisPacket& packet) override;

private:
    AdapterHabits habits() const;
    void complete(Completion when, std::function<void()> completion);
    bool accepts(const MacAddress& destination) const;
    Status query(Request& request);
    Status set(Request& request);

    const AdapterTraits m_traits;
    std::atomic<bool> m_link = true;
    std::atomic<int> m_packetsOut = 0;

    mutable std::mutex m_mutex; ///< Guards the rest.
    AdapterSettings m_settings;
    AdapterHabits m_habits;
    std::deque<std::function<void()>> m_held;
};

/// Answers a query with these bytes, or with NDIS_STATUS_BUFFER_TOO_SHORT.
Status answerWith(Request& request, std::span<const uint8_t> answer);

} // namespace lab
