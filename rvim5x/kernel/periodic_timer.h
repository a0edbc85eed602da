#pragma once

#include "rvim5x/kernel/spin_lock.h"

/// Calls a handler at DISPATCH_LEVEL, one period after its last call has ended, so calls never overlap.
/// start() and stop() must not run at the same time.
class PeriodicTimer {
public:
    using Handler = void (*)();

    void initialize(Handler handler, UINT periodMilliseconds);

    /// Does nothing when the timer runs already.
    void start();
    /// Returns when the handler neither runs nor will run again. Not from the handler.
    void stop();

private:
    static void NTAPI expire(void*, void* context, void*, void*);
    void cancel();
    bool isPending();

    NDIS_TIMER m_timer = {};
    Handler m_handler = nullptr;
    UINT m_period = 0;

    SpinLock m_lock;
    bool m_rearm = false;
    bool m_pending = false; ///< The timer is set, or its handler runs.
};
