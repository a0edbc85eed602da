/*
 * Runs tasks on a pool that grows whenever more tasks are queued than threads are idle, so a
 * blocked task never holds up a later one. Threads stay for reuse until the destructor joins them.
 * Waiting for conditions is separate, with its own mutex and one condition variable that wake()
 * signals for all waiters.
 */
#include "lab/ndis/thread_scheduler.h"

#include <future>
#include <utility>

namespace lab {

ThreadScheduler::~ThreadScheduler()
{
    std::unique_lock lock(m_poolMutex);
    // Running tasks may still spawn others, so the queue must be empty and every thread idle at
    // once.
    m_taskEnded.wait(lock, [this] { return m_tasks.empty() && m_idleThreads == m_threads.size(); });
    m_stopping = true;
    lock.unlock();
    m_taskQueued.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void ThreadScheduler::spawn(std::function<void()> task)
{
    const std::lock_guard guard(m_poolMutex);
    m_tasks.push_back(std::move(task));
    // With one idle thread, a second queued task makes 2 > 1 and starts a thread, counted as idle
    // until it takes a task.
    if (m_tasks.size() > m_idleThreads) {
        ++m_idleThreads;
        // Under qemu, a 32-bit Windows thread that starts while another does can come up with that one's identity.
        std::promise<void> started;
        const std::future<void> hasStarted = started.get_future();
        m_threads.emplace_back([this, started = std::move(started)]() mutable {
            started.set_value();
            work();
        });
        hasStarted.wait();
    }
    m_taskQueued.notify_one();
}

void ThreadScheduler::work()
{
    std::unique_lock lock(m_poolMutex);
    for (;;) {
        m_taskQueued.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
        if (m_stopping)
            return;
        auto task = std::move(m_tasks.front());
        m_tasks.pop_front();
        --m_idleThreads;
        lock.unlock();
        // Destroys the task and its captures before the thread counts as idle again.
        std::exchange(task, nullptr)();
        lock.lock();
        ++m_idleThreads;
        m_taskEnded.notify_one();
    }
}

bool ThreadScheduler::waitUntil(const Condition& condition, Duration timeout)
{
    std::unique_lock lock(m_waitMutex);
    if (timeout != forever)
        return m_woken.wait_for(lock, timeout, condition);
    m_woken.wait(lock, condition);
    return true;
}

void ThreadScheduler::wake()
{
    // Without the mutex, a wake between a waiter's check and its sleep would be lost.
    const std::lock_guard guard(m_waitMutex);
    m_woken.notify_all();
}

void ThreadScheduler::yield()
{
    std::this_thread::yield();
}

} // namespace lab
