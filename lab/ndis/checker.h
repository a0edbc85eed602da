#pragma once

#include "lab/ndis/host.h"
#include "lab/ndis/thread_state.h"

#include <map>
#include <mutex>
#include <set>

namespace lab {

enum class Resource { Memory, PacketPool, BufferPool, Buffer, ConfigurationKey, Timer, WorkItem };

/// Holds the driver to the rules of NDIS. While off, each call costs one branch.
class Checker {
public:
    Checker(Host& host, bool on) : m_host(host), m_on(on) {}

    bool isOn() const { return m_on; }

    /// Reports "subject: complaint" unless the rule holds, and tells whether it does.
    bool require(bool holds, const char* subject, const char* complaint) const
    {
        if (!holds) [[unlikely]]
            report(subject, complaint);
        return holds;
    }
    void requirePassive(const char* call) const { require(thisThread.irql == 0, call, "called at raised IRQL"); }
    void requireNoLock(const char* call) const { require(thisThread.locksHeld == 0, call, "called with a lock held"); }

    /// A timer or a work item is held from when it is set or queued until it starts.
    void acquired(Resource kind, const void* address, size_t size = 0);
    void released(Resource kind, const void* address);
    void reportLeftovers();

    /// Only while the checker is on.
    void locking(const void* lock);
    void unlocking(const void* lock);

private:
    class Guard;
    /// Out of line, so that a rule that holds costs its caller no more than the test.
    [[gnu::cold, gnu::noinline]] void report(const char* subject, const char* complaint) const;
    /// Locks at one offset in blocks of one size play one role, so an order that is wrong for any pair is found.
    using LockRole = std::pair<size_t, uintptr_t>;

    LockRole roleOf(const void* lock) const;
    bool comesBefore(const LockRole& first, const LockRole& second) const;
    bool holdsWithin(Resource kind, uintptr_t start, size_t size) const;

    Host& m_host;
    const bool m_on;
    std::mutex m_mutex;
    std::map<std::pair<Resource, uintptr_t>, size_t> m_resources;
    std::map<LockRole, std::set<LockRole>> m_takenInside;
};

} // namespace lab
