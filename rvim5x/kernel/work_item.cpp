#include "rvim5x/kernel/work_item.h"

#include <utility>

void RvWorkItem::initialize(Handler handler, void* context)
{
    m_handler = handler;
    m_context = context;
    NdisInitializeWorkItem(&m_item, rvWorkItemRun, this);
}

void RvWorkItem::request()
{
    SpinGuard guard(m_lock);
    m_requested = true;
    if (std::exchange(m_queued, true))
        return;
    m_idle.reset();
    NdisScheduleWorkItem(&m_item);
}

void RvWorkItem::requestAndWait()
{
    request();
    m_idle.wait();
}

void RvWorkItem::waitUntilIdle()
{
    // Asking under the lock also waits out the worker's last touch of this object, its release of that lock.
    while (isQueued())
        m_idle.wait();
}

void NTAPI RvWorkItem::rvWorkItemRun(NDIS_WORK_ITEM*, void* context)
{
    auto& self = *static_cast<RvWorkItem*>(context);
    while (self.beginPass())
        self.m_handler(self.m_context);
}

bool RvWorkItem::beginPass()
{
    SpinGuard guard(m_lock);
    if (std::exchange(m_requested, false))
        return true;
    m_queued = false;
    m_idle.set();
    return false;
}

bool RvWorkItem::isQueued()
{
    SpinGuard guard(m_lock);
    return m_queued;
}
