// The ways to wait. Waiting needs PASSIVE_LEVEL.
#pragma once

#include "rvim5x/kernel/spin_lock.h"

/// Stays set until it is reset. Setting and resetting work up to DISPATCH_LEVEL.
class Event {
public:
    Event() { NdisInitializeEvent(&m_event); }

    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    void set() { NdisSetEvent(&m_event); }
    void reset() { NdisResetEvent(&m_event); }
    void wait() { NdisWaitEvent(&m_event, forever); }

private:
    static constexpr UINT forever = 0;

    NDIS_EVENT m_event;
};

/// The outcome of one NDIS call that may pend.
class Completion {
public:
    void complete(NDIS_STATUS status)
    {
        m_status = status;
        m_done.set();
    }

    /// The call's final status, given what it answered at once.
    NDIS_STATUS finish(NDIS_STATUS answer)
    {
        if (answer != NDIS_STATUS_PENDING)
            return answer;
        m_done.wait();
        return m_status;
    }

private:
    Event m_done;
    NDIS_STATUS m_status = NDIS_STATUS_PENDING;
};

/// A lock whose holder may wait.
class Mutex {
    friend class MutexGuard;

    bool tryAcquire()
    {
        SpinGuard guard(m_lock);
        if (m_held)
            return false;
        m_held = true;
        m_released.reset();
        return true;
    }

    void release()
    {
        SpinGuard guard(m_lock);
        m_held = false;
        m_released.set();
    }

    SpinLock m_lock;
    Event m_released;
    bool m_held = false;
};

class MutexGuard {
public:
    explicit MutexGuard(Mutex& mutex) : m_held(mutex)
    {
        while (!mutex.tryAcquire())
            mutex.m_released.wait();
    }
    ~MutexGuard() { m_held.release(); }

    MutexGuard(const MutexGuard&) = delete;
    MutexGuard& operator=(const MutexGuard&) = delete;

private:
    Mutex& m_held;
};

/// Teardown polls, so that the data path has nothing to signal and touches nothing after its last decrement.
template <typename Condition>
void waitUntil(Condition holds)
{
    constexpr ULONG pollMicroseconds = 10'000;
    while (!holds())
        NdisMSleep(pollMicroseconds);
}
