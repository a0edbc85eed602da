// What the files of the stand-in share, and hosts do not see.
#pragma once

#include "lab/ndis/checker.h"
#include "lab/ndis/ndis_library.h"

#include <cstring>
#include <utility>

#include <ndis.h>

namespace lab {

struct NdisLibrary::State {
    Host& host;
    Scheduler& scheduler;
    Checker checker;

    // What the driver has registered. These change only during its load and unload.
    bool hasWrapper = false;
    PDRIVER_OBJECT driverObject = nullptr;
    PDRIVER_UNLOAD unloadHandler = nullptr;
    std::optional<NDIS_MINIPORT_CHARACTERISTICS> miniport = {};
    std::optional<NDIS40_PROTOCOL_CHARACTERISTICS> protocol = {};

    std::atomic<size_t> allocations = 0;
    std::atomic<size_t> failingAllocation = 0;
    std::atomic<int> tasks = 0; ///< Timers, work items and late completions, due or running.

    std::mutex devicesMutex = {};
    std::vector<Miniport*> offered = {}; ///< From the start of a bind until its failure or the unbind.
    std::map<Text, VirtualAdapter> virtualAdapters = {};

    std::mutex timersMutex = {};
    std::map<PNDIS_TIMER, std::shared_ptr<std::atomic<bool>>> dueTimers = {}; ///< Each with its "cancelled" flag.

    /// Counts an allocation of the driver. False when it is the one to fail.
    bool mayAllocate()
    {
        return allocations.fetch_add(1, std::memory_order_relaxed) + 1 !=
               failingAllocation.load(std::memory_order_relaxed);
    }

    /// Runs a task on another thread. The unload waits for it.
    void spawn(std::function<void()> task);
    VirtualAdapter& virtualAdapter(const Text& name);
    /// False when the timer was not due. The timers mutex is held.
    bool cancelTimer(PNDIS_TIMER timer);
};

inline NdisLibrary::State* library = nullptr;

/// Spans a call into the driver, made at this IRQL or the present one, whichever is higher.
class DriverCall {
public:
    explicit DriverCall(KIRQL irql = PASSIVE_LEVEL)
        : m_outerIrql(thisThread.irql), m_irql(irql > m_outerIrql ? irql : m_outerIrql), m_locks(thisThread.locksHeld)
    {
        thisThread.irql = m_irql;
    }
    DriverCall(const DriverCall&) = delete;

    ~DriverCall()
    {
        library->checker.require(thisThread.irql == m_irql && thisThread.locksHeld == m_locks, "handler",
                                 "returned at another IRQL or with a lock held");
        thisThread.irql = m_outerIrql;
    }

private:
    KIRQL m_outerIrql;
    KIRQL m_irql;
    uint8_t m_locks;
};

/// Keeps one of the counts that only the checker reads, without ordering the threads that do so.
inline void countForChecker(std::atomic<int>& count, int change)
{
    if (library->checker.isOn())
        count.fetch_add(change, std::memory_order_relaxed);
}

inline Text textOf(const NDIS_STRING& string)
{
    return {reinterpret_cast<const char16_t*>(string.Buffer), string.Length / sizeof(WCHAR)};
}

/// Points into the text, and takes in its terminator.
inline NDIS_STRING ndisStringOf(Text& text)
{
    const auto length = static_cast<USHORT>(text.size() * sizeof(WCHAR));
    return {length, static_cast<USHORT>(length + sizeof(WCHAR)), reinterpret_cast<PWSTR>(text.data())};
}

/// The adapter behind a miniport handle or a wrapper configuration context.
VirtualAdapter& virtualAdapterOf(NDIS_HANDLE handle);

} // namespace lab
