#pragma once

#include <atomic>
#include <chrono>
#include <functional>

namespace lab {

using Duration = std::chrono::microseconds;

/// The clock and the threads of a host. Everything in the lab that blocks does so here.
class Scheduler {
public:
    using Condition = std::function<bool()>;
    static constexpr Duration forever = Duration::max();

    virtual ~Scheduler() = default;

    /// Runs the task on another thread, however many earlier tasks are still blocked.
    virtual void spawn(std::function<void()> task) = 0;
    /// False when the time ran out first. The condition may only read atomics, and is looked at after each wake().
    virtual bool waitUntil(const Condition& condition, Duration timeout) = 0;
    virtual void wake() = 0;
    /// Lets the holder of a spin lock get on.
    virtual void yield() = 0;

    void sleep(Duration time)
    {
        waitUntil([] { return false; }, time);
    }
};

/// A mutex that may be held while its owner blocks.
class PassiveMutex {
public:
    explicit PassiveMutex(Scheduler& scheduler) : m_scheduler(scheduler) {}

    void lock()
    {
        while (m_locked.exchange(true))
            m_scheduler.waitUntil([this] { return !m_locked; }, Scheduler::forever);
    }

    void unlock()
    {
        m_locked = false;
        m_scheduler.wake();
    }

private:
    Scheduler& m_scheduler;
    std::atomic<bool> m_locked = false;
};

/// Lets calls into the driver through while open, and lets whoever closes it wait for those still inside.
class Gate {
public:
    /// True when the gate was open. It cannot finish closing while the pass lives.
    class Pass {
    public:
        explicit Pass(Gate& gate) : m_gate(gate), m_granted((gate.m_state.fetch_add(oneUser) & isOpen) != 0) {}
        Pass(const Pass&) = delete;
        ~Pass()
        {
            Scheduler& scheduler = m_gate.m_scheduler;
            if (m_gate.m_state.fetch_sub(oneUser) == oneUser)
                scheduler.wake();
        }
        explicit operator bool() const { return m_granted; }

    private:
        Gate& m_gate;
        bool m_granted;
    };

    explicit Gate(Scheduler& scheduler) : m_scheduler(scheduler) {}

    void open() { m_state |= isOpen; }
    void close()
    {
        m_state &= ~isOpen;
        m_scheduler.waitUntil([this] { return m_state == 0; }, Scheduler::forever);
    }

private:
    static constexpr unsigned isOpen = 1;
    static constexpr unsigned oneUser = 2;

    Scheduler& m_scheduler;
    std::atomic<unsigned> m_state = 0;
};

} // namespace lab
