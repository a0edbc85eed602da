#include "rvim5x/kernel/periodic_timer.h"

#include <utility>

void PeriodicTimer::initialize(Handler handler, UINT periodMilliseconds)
{
    m_handler = handler;
    m_period = periodMilliseconds;
    NdisInitializeTimer(&m_timer, expire, this);
}

void PeriodicTimer::start()
{
    SpinGuard guard(m_lock);
    m_rearm = true;
    if (!std::exchange(m_pending, true))
        NdisSetTimer(&m_timer, m_period);
}

void PeriodicTimer::stop()
{
    constexpr UINT stallMicroseconds = 50;
    cancel();
    while (isPending())
        NdisStallExecution(stallMicroseconds);
}

void NTAPI PeriodicTimer::expire(void*, void* context, void*, void*)
{
    auto& self = *static_cast<PeriodicTimer*>(context);
    self.m_handler();

    SpinGuard guard(self.m_lock);
    self.m_pending = self.m_rearm;
    if (self.m_rearm)
        NdisSetTimer(&self.m_timer, self.m_period);
}

void PeriodicTimer::cancel()
{
    SpinGuard guard(m_lock);
    m_rearm = false;
    BOOLEAN cancelled = FALSE;
    NdisCancelTimer(&m_timer, &cancelled);
    if (cancelled)
        m_pending = false;
}

bool PeriodicTimer::isPending()
{
    SpinGuard guard(m_lock);
    return m_pending;
}
