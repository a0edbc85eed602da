#pragma once

#include "rvim5x/kernel/waiting.h"

/// Runs a handler at PASSIVE_LEVEL, one pass at a time. Any number of requests during a pass cause one more pass.
class RvWorkItem {
public:
    using Handler = void (*)(void* context);

    void initialize(Handler handler, void* context);

    /// Up to DISPATCH_LEVEL, with any lock held.
    void request();
    /// Returns when a pass that began after this call has ended. PASSIVE_LEVEL.
    void requestAndWait();
    /// Afterwards the item may be freed, provided that nobody requests it again. PASSIVE_LEVEL.
    void waitUntilIdle();

private:
    static void NTAPI rvWorkItemRun(NDIS_WORK_ITEM* item, void* context);
    bool beginPass();
    bool isQueued();

    NDIS_WORK_ITEM m_item = {};
    Handler m_handler = nullptr;
    void* m_context = nullptr;

    SpinLock m_lock;
    Event m_idle;
    bool m_requested = false; ///< A request that no pass has taken up yet.
    bool m_queued = false;    ///< From the hand-over to NDIS until a pass ends with no request left.
};
