/*
 * Switches between ucontext stacks on one real thread, with a clock that moves only when no fibre
 * is ready. spawn just queues a task, which first runs when the current fibre blocks. waitUntil
 * notes a condition and a deadline in its fibre, chooseNext picks who runs, and switchTo goes
 * there. The shared state has no locks, because control changes hands in switchTo and nowhere
 * else.
 */
#include "lab/ndis/native/lockstep_scheduler.h"

#include "lab/ndis/thread_state.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

#include <ucontext.h>

// ASan has to be told of each change of stack. These are null in a program without it.
extern "C" {
[[gnu::weak]] void __sanitizer_start_switch_fiber(void** fakeStack, const void* bottom, size_t size);
[[gnu::weak]] void __sanitizer_finish_switch_fiber(void* fakeStack, const void** oldBottom, size_t* oldSize);
}

namespace lab {
namespace {

constexpr size_t stackSize = 256 * 1024;
constexpr Duration patience = std::chrono::minutes(3);
constexpr Duration yieldTime{50};

// The entry function given to makecontext takes no arguments here, so runTasks finds its scheduler
// through this.
LockstepScheduler* running = nullptr;

} // namespace

struct LockstepScheduler::Fibre {
    std::unique_ptr<char[]> stack; ///< Null for the creating thread.
    const void* stackBottom = nullptr;
    size_t stackSize = 0;
    void* fakeStack = nullptr;
    ucontext_t context = {};
    ThreadState state;

    std::function<void()> task; ///< Empty while the fibre is spare.
    // Points to the waiter's own argument, which lives until its waitUntil returns.
    const Condition* condition = nullptr;
    Duration deadline = forever;
};

LockstepScheduler::LockstepScheduler() : m_fibres(1), m_main(&m_fibres.front()), m_current(m_main)
{
    running = this;
}

LockstepScheduler::~LockstepScheduler() = default;

void LockstepScheduler::spawn(std::function<void()> task)
{
    // A spare fibre is parked inside the loop of runTasks, so a new task is all it needs. The
    // creating thread has no stack here and is passed over.
    auto spare = std::find_if(m_fibres.begin(), m_fibres.end(), [](const Fibre& f) { return f.stack && !f.task; });
    if (spare == m_fibres.end()) {
        spare = m_fibres.emplace(m_fibres.end());
        spare->stack = std::make_unique_for_overwrite<char[]>(stackSize);
        spare->stackBottom = spare->stack.get();
        spare->stackSize = stackSize;
        getcontext(&spare->context);
        spare->context.uc_stack = {spare->stack.get(), 0, stackSize};
        makecontext(&spare->context, runTasks, 0);
    }
    spare->task = std::move(task);
    // Due at once, but at the back of the queue. Splicing moves no fibre in memory, so m_main and
    // m_current stay valid.
    spare->deadline = m_now;
    m_fibres.splice(m_fibres.end(), m_fibres, spare);
}

void LockstepScheduler::runTasks()
{
    running->arrive();
    for (Fibre& self = *running->m_current;; running->switchTo(running->chooseNext())) {
        self.task();
        self.task = nullptr;
        // With no condition and no deadline, isReady is false until spawn sets a new one.
        self.deadline = forever;
    }
}

bool LockstepScheduler::waitUntil(const Condition& condition, Duration timeout)
{
    if (condition())
        return true;
    Fibre& self = *m_current;
    const bool mayHang = timeout == forever && &self == m_main;
    self.condition = &condition;
    // The creating thread gets a deadline even when it waits forever, so chooseNext has a finite
    // time to leap to.
    self.deadline = mayHang ? m_now + patience : timeout == forever ? forever : m_now + timeout;
    switchTo(chooseNext());
    self.condition = nullptr;
    if (mayHang && !condition()) {
        std::fputs("The driver hangs: what is waited for has not happened in minutes.\n", stderr);
        std::abort();
    }
    return condition();
}

void LockstepScheduler::yield()
{
    sleep(yieldTime);
}

bool LockstepScheduler::isReady(const Fibre& fibre) const
{
    return fibre.deadline <= m_now || (fibre.condition != nullptr && (*fibre.condition)());
}

LockstepScheduler::Fibre& LockstepScheduler::chooseNext()
{
    for (;;) {
        Duration nextDeadline = forever;
        for (auto fibre = m_fibres.begin(); fibre != m_fibres.end(); ++fibre) {
            if (&*fibre != m_main && isReady(*fibre)) {
                m_fibres.splice(m_fibres.end(), m_fibres, fibre);
                return *fibre;
            }
            nextDeadline = std::min(nextDeadline, fibre->deadline);
        }
        if (isReady(*m_main))
            return *m_main;
        // Nobody is ready, so every deadline lies ahead. At 100, with deadlines of 150 and 400,
        // the clock leaps to 150 and the next pass finds the first.
        m_now = nextDeadline;
    }
}

// Not swapcontext(), which ASan intercepts in order to warn of it.
void LockstepScheduler::switchTo(Fibre& next)
{
    if (&next == m_current)
        return;
    m_previous = std::exchange(m_current, &next);
    // The IRQL and the like belong to the fibre, so they are swapped along with the stack.
    m_previous->state = std::exchange(thisThread, next.state);

    // getcontext returns a second time when this fibre is resumed, and the flag tells the two
    // apart. It is volatile so that it is read from memory and not from a restored register.
    volatile bool hasLeft = false;
    getcontext(&m_previous->context);
    if (!hasLeft) {
        hasLeft = true;
        if (__sanitizer_start_switch_fiber != nullptr)
            __sanitizer_start_switch_fiber(&m_previous->fakeStack, m_current->stackBottom, m_current->stackSize);
        setcontext(&m_current->context);
    }
    arrive();
}

// Runs on the stack just reached. A new fibre calls it from runTasks, as it does not come back
// through switchTo. It also records the bounds of the stack just left, which is how those of the
// creating thread become known.
void LockstepScheduler::arrive()
{
    if (__sanitizer_finish_switch_fiber != nullptr)
        __sanitizer_finish_switch_fiber(m_current->fakeStack, &m_previous->stackBottom, &m_previous->stackSize);
}

} // namespace lab
