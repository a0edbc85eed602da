#pragma once

#include "rvim5x/kernel/spin_lock.h"
#include "rvim5x/lacp/lacpdu.h"

struct RvBind;

/// A port's LACPDUs on their way in and out. The receive path and send completions reach them outside the tick,
/// so they have a lock of their own, and outlive the port's uses.
class FrameRings {
public:
    static constexpr uint32_t capacity = 4;

    /// Empties both rings. Only frames from this member are queued from now on; none, when it is null.
    void reset(const RvBind* member);

    void queueReceived(const RvBind& member, ConstBytes frame);
    bool hasReceived();
    std::optional<Lacpdu> takeReceived();

    /// Where the frame stays until completeSend(). Null when too many are in flight.
    Lacpdu* beginSend(const Lacpdu& frame);
    void completeSend();
    bool allSendsCompleted();

private:
    class Ring {
    public:
        bool empty() const { return m_count == 0; }
        Lacpdu* push() { return m_count < capacity ? &m_frames[(m_oldest + m_count++) % capacity] : nullptr; }
        const Lacpdu& pop();

    private:
        uint32_t m_oldest = 0;
        uint32_t m_count = 0;
        Lacpdu m_frames[capacity] = {};
    };

    SpinLock m_lock;
    const RvBind* m_member = nullptr;
    Ring m_received;
    Ring m_sending;
};
