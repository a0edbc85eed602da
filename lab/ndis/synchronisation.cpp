// Events, sleeps, timers and work items, on the host's scheduler.
#include "lab/ndis/state.h"

using namespace lab;

namespace {

// An event's word counts the times it was set, so that a set releases its waiters even if a reset follows at once.
constexpr uint32_t signalled = 1;
constexpr uint32_t oneSet = 2;

std::atomic_ref<uint32_t> wordOf(PNDIS_EVENT event)
{
    return std::atomic_ref(*reinterpret_cast<uint32_t*>(event));
}

struct TimerRoutine {
    PNDIS_TIMER_FUNCTION function;
    PVOID context;
};
static_assert(sizeof(TimerRoutine) <= sizeof(NDIS_TIMER));

TimerRoutine& routineOf(PNDIS_TIMER timer)
{
    return *reinterpret_cast<TimerRoutine*>(timer);
}

/// Either the expiry or a cancellation takes a due timer, never both.
bool takeExpired(PNDIS_TIMER timer, const std::atomic<bool>& cancelled)
{
    const std::lock_guard guard(library->timersMutex);
    if (cancelled)
        return false;
    library->dueTimers.erase(timer);
    library->checker.released(Resource::Timer, timer);
    return true;
}

} // namespace

void NdisLibrary::State::spawn(std::function<void()> task)
{
    ++tasks;
    // The stand-in may go as soon as the count has dropped; the scheduler stays.
    scheduler.spawn([this, task = std::move(task), &scheduler = scheduler] {
        task();
        --tasks;
        scheduler.wake();
    });
}

void NTAPI NdisInitializeEvent(PNDIS_EVENT event)
{
    wordOf(event) = 0;
}

void NTAPI NdisSetEvent(PNDIS_EVENT event)
{
    // One write: the waiter may free the event as soon as it sees it.
    const auto word = wordOf(event);
    for (uint32_t old = word; !word.compare_exchange_weak(old, (old + oneSet) | signalled);) {
    }
    library->scheduler.wake();
}

void NTAPI NdisResetEvent(PNDIS_EVENT event)
{
    wordOf(event) &= ~signalled;
}

BOOLEAN NTAPI NdisWaitEvent(PNDIS_EVENT event, UINT milliseconds)
{
    library->checker.requirePassive(__func__);
    const uint32_t before = wordOf(event);
    const Duration timeout = milliseconds == 0 ? Scheduler::forever : Duration(std::chrono::milliseconds(milliseconds));
    return (before & signalled) != 0 || library->scheduler.waitUntil([&] { return wordOf(event) != before; }, timeout);
}

void NTAPI NdisMSleep(ULONG microseconds)
{
    library->checker.requirePassive(__func__);
    library->scheduler.sleep(Duration(microseconds));
}

void NTAPI NdisInitializeTimer(PNDIS_TIMER timer, PNDIS_TIMER_FUNCTION function, PVOID context)
{
    routineOf(timer) = {function, context};
}

void NTAPI NdisSetTimer(PNDIS_TIMER timer, UINT milliseconds)
{
    const auto cancelled = std::make_shared<std::atomic<bool>>(false);
    {
        const std::lock_guard guard(library->timersMutex);
        library->cancelTimer(timer);
        library->dueTimers[timer] = cancelled;
        library->checker.acquired(Resource::Timer, timer);
    }
    library->spawn([=, routine = routineOf(timer)] {
        library->scheduler.waitUntil([&] { return cancelled->load(); }, std::chrono::milliseconds(milliseconds));
        if (takeExpired(timer, *cancelled)) {
            const DriverCall call(DISPATCH_LEVEL);
            routine.function(nullptr, routine.context, nullptr, nullptr);
        }
    });
}

void NTAPI NdisCancelTimer(PNDIS_TIMER timer, PBOOLEAN cancelled)
{
    const std::lock_guard guard(library->timersMutex);
    *cancelled = library->cancelTimer(timer);
}

bool NdisLibrary::State::cancelTimer(PNDIS_TIMER timer)
{
    const auto due = dueTimers.extract(timer);
    if (due.empty())
        return false;
    *due.mapped() = true;
    checker.released(Resource::Timer, timer);
    scheduler.wake();
    return true;
}

NDIS_STATUS NTAPI NdisScheduleWorkItem(PNDIS_WORK_ITEM item)
{
    library->checker.acquired(Resource::WorkItem, item);
    library->spawn([item] {
        library->checker.released(Resource::WorkItem, item);
        const DriverCall call;
        item->Routine(item, item->Context);
    });
    return NDIS_STATUS_SUCCESS;
}
