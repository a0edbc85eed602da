/*
 * Declares a scheduler on standard threads, with one mutex for waiting on conditions and another
 * for the task pool, so that waiters and the pool do not block each other.
 */
#pragma once

#include "lab/ndis/scheduler.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace lab {

/// Real threads and real time.
class ThreadScheduler final : public Scheduler {
public:
    /// Waits for every task.
    ~ThreadScheduler() override;

    void spawn(std::function<void()> task) override;
    bool waitUntil(const Condition& condition, Duration timeout) override;
    void wake() override;
    void yield() override;

private:
    void work();

    std::mutex m_waitMutex;
    std::condition_variable m_woken;

    std::mutex m_poolMutex;
    std::condition_variable m_taskQueued;
    std::condition_variable m_taskEnded;
    std::deque<std::function<void()>> m_tasks;
    std::vector<std::thread> m_threads;
    // Includes threads just started that have not yet taken a task. Guarded by the pool mutex.
    size_t m_idleThreads = 0;
    bool m_stopping = false;
};

} // namespace lab
