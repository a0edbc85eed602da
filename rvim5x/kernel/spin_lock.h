#pragma once

#include <ndis.h>

class SpinLock {
    friend class SpinGuard;

    KSPIN_LOCK m_lock = 0;
    KIRQL m_previousIrql = 0;
};

/// Holds a lock, and with it DISPATCH_LEVEL, for a scope.
class SpinGuard {
public:
    explicit SpinGuard(SpinLock& lock) : m_held(lock)
    {
        KIRQL previous;
        KeAcquireSpinLock(&lock.m_lock, &previous);
        lock.m_previousIrql = previous;
    }
    ~SpinGuard() { KeReleaseSpinLock(&m_held.m_lock, m_held.m_previousIrql); }

    SpinGuard(const SpinGuard&) = delete;
    SpinGuard& operator=(const SpinGuard&) = delete;

private:
    SpinLock& m_held;
};

/// Stays at DISPATCH_LEVEL for a scope.
class DispatchGuard {
public:
    DispatchGuard() { KeRaiseIrql(DISPATCH_LEVEL, &m_previousIrql); }
    ~DispatchGuard() { KeLowerIrql(m_previousIrql); }

    DispatchGuard(const DispatchGuard&) = delete;
    DispatchGuard& operator=(const DispatchGuard&) = delete;

private:
    KIRQL m_previousIrql;
};
