#pragma once

#include "lab/ndis/scheduler.h"

#include <list>

namespace lab {

/// Deterministic threads on a clock of their own. They are fibres of the one real thread: each runs until it blocks,
/// and time leaps ahead whenever all are blocked. The creating thread goes last, so when it comes back from a wait
/// everything else that could happen by then has happened. If it waits in vain for minutes, the process aborts.
class LockstepScheduler final : public Scheduler {
public:
    LockstepScheduler();
    ~LockstepScheduler() override;

    void spawn(std::function<void()> task) override;
    bool waitUntil(const Condition& condition, Duration timeout) override;
    void wake() override {}
    void yield() override;

    Duration now() const { return m_now; }
    /// Lets the other threads run until all are blocked. No time passes.
    void settle() { sleep(Duration::zero()); }

private:
    struct Fibre;

    static void runTasks();
    bool isReady(const Fibre& fibre) const;
    Fibre& chooseNext();
    void switchTo(Fibre& next);
    void arrive();

    std::list<Fibre> m_fibres; ///< The one that ran longest ago comes first.
    Fibre* m_main;
    Fibre* m_current;
    Fibre* m_previous = nullptr;
    Duration m_now{};
};

} // namespace lab
