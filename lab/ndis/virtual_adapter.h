#pragma once

#include "lab/ndis/scheduler.h"
#include "lab/ndis/types.h"

#include <deque>
#include <memory>
#include <mutex>

namespace lab {

/// What is bound above a virtual adapter. As it stands it drops all that it is given.
class Protocol {
public:
    virtual ~Protocol() = default;

    /// After a successful Initialize, on its thread. May wait for requests, but the driver refuses sends as yet.
    virtual void started() {}
    /// Before Halt. Packets that are still out may be given back later: Halt has to wait for them.
    virtual void stopping() {}
    /// True keeps the packet until VirtualAdapter::returnPacket(). One marked NDIS_STATUS_RESOURCES cannot be kept.
    virtual bool receive(NdisPacket&) { return false; }
    virtual void sendComplete(NdisPacket&, Status) {}
    virtual void status(Status) {}
    virtual void statusComplete() {}
};

/// A device instance of the driver's layered miniport. The object outlasts halts: it serves its name until the
/// stand-in goes.
class VirtualAdapter {
public:
    struct PendingRequest : Request {
        Status status = statusSuccess;
        std::atomic<bool> done = false;
    };

    VirtualAdapter(Scheduler& scheduler, Text name);
    ~VirtualAdapter();

    const Text& name() const { return m_name; }
    bool isRunning() const { return m_state == State::Running; }

    /// The device has appeared: runs the initialisation that the driver asked for earlier.
    Status start();
    /// The system disables or removes the device. Does nothing unless it is running.
    void halt();

    /// Waits for its turn and for the answer; NDIS_STATUS_ADAPTER_NOT_READY unless the adapter is running.
    Status request(Request& request);
    /// Does not wait, nor keep to one request at a time as NDIS does. For one thread only.
    void submit(PendingRequest& request);

    /// The two calls below need a pass of this gate, unless the caller knows that the adapter runs and stays so.
    Gate& gate() { return m_gate; }
    /// At the caller's IRQL. The packets are those of lab::Packet.
    void send(std::span<NdisPacket*> packets);
    Status reset(bool& addressingReset);

    void returnPacket(NdisPacket& packet);

private:
    friend struct MiniportEdge;
    enum class State { Absent, Awaited, Initialising, Running, Halting };
    struct Block;

    Scheduler& m_scheduler;
    const Text m_name;
    const std::unique_ptr<Block> m_block; ///< What the driver's handle points to.
    PassiveMutex m_pnpMutex;              ///< Held through Initialize and Halt.
    PassiveMutex m_requestTurn;
    Gate m_gate;
    std::atomic<State> m_state = State::Absent;
    Protocol* m_protocol = nullptr;
    void* m_deviceContext = nullptr;
    void* m_context = nullptr;

    std::mutex m_requestsMutex;
    std::deque<PendingRequest*> m_requests; ///< A completion does not say whose it is: it is the oldest's.
    std::atomic<int> m_sends = 0;           ///< Counted only for the checker.
    std::atomic<int> m_indications = 0;     ///< Counted only for the checker.
};

} // namespace lab
