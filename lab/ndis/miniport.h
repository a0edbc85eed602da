#pragma once

#include "lab/ndis/scheduler.h"
#include "lab/ndis/types.h"

namespace lab {

/// The driver of a physical adapter as NDIS sees it, with the teaming driver's binding to it.
/// It must outlive the binding.
class Miniport {
public:
    /// The name is that of the device, as in "\Device\{GUID}".
    Miniport(Scheduler& scheduler, Text name) : m_name(std::move(name)), m_bindMutex(scheduler), m_gate(scheduler) {}
    virtual ~Miniport() = default;

    const Text& name() const { return m_name; }
    bool isOpen() const { return m_open; }

    /// The indications below need a pass of this gate, unless the caller knows that the binding is open and stays so.
    Gate& gate() { return m_gate; }
    /// Through ReceivePacket. The packet comes back through returnPacket(), maybe before this returns.
    void indicatePacket(NdisPacket& packet);
    /// Through Receive. The packet is the caller's again afterwards.
    void indicateLookahead(NdisPacket& packet, bool offerPacket);
    void indicateStatus(Status status);

protected:
    /// These three may answer NDIS_STATUS_PENDING and call their completion instead, before or after they return.
    virtual Status open() = 0;
    virtual Status close() = 0;
    virtual Status request(Request& request) = 0;
    /// Always ends in completeSend().
    virtual void send(NdisPacket& packet) = 0;
    virtual void returnPacket(NdisPacket& packet) = 0;

    /// Runs a completion on another thread.
    static void completeLater(std::function<void()> completion);
    void completeOpen(Status status);
    void completeClose();
    void completeRequest(Request& request, Status status);
    void completeSend(NdisPacket& packet, Status status);

private:
    friend struct ProtocolEdge;

    const Text m_name;
    PassiveMutex m_bindMutex; ///< Held through a bind, an unbind and a PnP event.
    Gate m_gate;
    std::atomic<bool> m_open = false;
    void* m_context = nullptr;
    std::atomic<int> m_requests = 0;
    std::atomic<int> m_sends = 0;    ///< Counted only for the checker.
    std::atomic<int> m_receives = 0; ///< Counted only for the checker.
};

} // namespace lab
