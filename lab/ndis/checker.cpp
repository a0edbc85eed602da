/*
 * Tracks what the driver holds and reports broken rules to the host. acquired and released keep a
 * map of live resources, which reportLeftovers reads after the unload. locking and unlocking keep
 * each thread's stack of held locks, and learn from all threads which lock role is taken inside
 * which. The map also turns a lock's address into its role, so both parts share one mutex, taken
 * through Guard.
 */
#include "lab/ndis/checker.h"

#include <algorithm>

#ifdef RV_THREAD_SANITIZER
extern "C" {
void AnnotateIgnoreSyncBegin(const char*, int);
void AnnotateIgnoreSyncEnd(const char*, int);
void AnnotateIgnoreWritesBegin(const char*, int);
void AnnotateIgnoreWritesEnd(const char*, int);
}
#endif

namespace lab {
namespace {

const char* nameOf(Resource kind)
{
    // In the order of Resource. A kind without a name makes at() throw.
    constexpr std::array names = {"memory block",      "packet pool", "buffer pool", "buffer",
                                  "configuration key", "timer",       "work item"};
    return names.at(static_cast<size_t>(kind));
}

uintptr_t numberOf(const void* address)
{
    return reinterpret_cast<uintptr_t>(address);
}

} // namespace

/// Holds the checker's mutex out of TSan's sight: it would otherwise order the driver's threads, and hide their races.
class Checker::Guard {
public:
    explicit Guard(Checker& checker) : m_mutex(checker.m_mutex)
    {
#ifdef RV_THREAD_SANITIZER
        // The annotations enclose both the lock and the unlock, and end in reverse order.
        AnnotateIgnoreSyncBegin(__FILE__, __LINE__);
        AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
#endif
        m_mutex.lock();
    }

    ~Guard()
    {
        m_mutex.unlock();
#ifdef RV_THREAD_SANITIZER
        AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
        AnnotateIgnoreSyncEnd(__FILE__, __LINE__);
#endif
    }

private:
    std::mutex& m_mutex;
};

void Checker::report(const char* subject, const char* complaint) const
{
    m_host.fault(std::string(subject) + ": " + complaint);
}

void Checker::acquired(Resource kind, const void* address, size_t size)
{
    if (!m_on)
        return;
    const Guard guard(*this);
    // The key is kind and address, so a timer at the start of a memory block does not clash with
    // it. On a duplicate the first entry and its size stay.
    require(m_resources.emplace(std::pair(kind, numberOf(address)), size).second, nameOf(kind), "queued twice");
}

void Checker::released(Resource kind, const void* address)
{
    if (!m_on)
        return;
    const Guard guard(*this);
    // Extracted rather than erased, because the size is needed below.
    const auto entry = m_resources.extract({kind, numberOf(address)});
    if (!require(!entry.empty(), nameOf(kind), "freed, but not allocated"))
        return;
    // Freeing a block of 0x100 bytes at 0x1000 is reported if a timer at 0x1040 is still set. An
    // entry of size 0 has no inside and passes.
    for (const Resource inner : {Resource::Timer, Resource::WorkItem})
        require(!holdsWithin(inner, numberOf(address), entry.mapped()), nameOf(inner), "freed while it is due to run");
}

bool Checker::holdsWithin(Resource kind, uintptr_t start, size_t size) const
{
    // The two bounds differ exactly when a key of this kind lies from start up to, but not
    // including, start + size.
    return m_resources.lower_bound({kind, start}) != m_resources.lower_bound({kind, start + size});
}

void Checker::reportLeftovers()
{
    const Guard guard(*this);
    // Sizes appear where known: "memory block of 64 bytes: alive after the unload", but "timer:
    // alive after the unload".
    for (const auto& [key, size] : m_resources)
        m_host.fault(nameOf(key.first) + (size != 0 ? " of " + std::to_string(size) + " bytes" : "") +
                     ": alive after the unload");
}

void Checker::locking(const void* lock)
{
    // The stack belongs to this thread, so it needs no guard.
    const std::span held(thisThread.locks.data(), thisThread.locksHeld);
    if (!require(std::count(held.begin(), held.end(), lock) == 0, "spin lock", "taken twice"))
        std::abort(); // The thread would spin for ever.
    if (!held.empty()) {
        const Guard guard(*this);
        const LockRole inner = roleOf(lock);
        // The innermost held lock is enough, since comesBefore follows the chain through the outer
        // ones.
        const LockRole outer = roleOf(held.back());
        // Once B was taken inside A, taking A inside B is reported, as is nesting two locks of one
        // role. A reported pair is not recorded, which keeps the graph free of cycles.
        if (require(!comesBefore(inner, outer), "spin lock", "taken in an order that forms a cycle"))
            m_takenInside[outer].insert(inner);
    }
    thisThread.locks.at(thisThread.locksHeld++) = lock;
}

void Checker::unlocking(const void* lock)
{
    const std::span held(thisThread.locks.data(), thisThread.locksHeld);
    // Locks may be released in any order: removing B from A, B, C moves C down, and the count
    // drops to 2.
    if (require(std::remove(held.begin(), held.end(), lock) != held.end(), "spin lock", "released, but not held"))
        --thisThread.locksHeld;
}

Checker::LockRole Checker::roleOf(const void* lock) const
{
    // Memory is the first kind, so whatever precedes this bound is a memory block, and the nearest
    // one at or below the lock.
    auto block = m_resources.upper_bound({Resource::Memory, numberOf(lock)});
    if (block != m_resources.begin()) {
        --block;
        const uintptr_t offset = numberOf(lock) - block->first.second;
        // A lock at 0x1010 in a block of 0x200 bytes at 0x1000 has the role {0x200, 0x10}.
        if (offset < block->second)
            return {block->second, offset};
    }
    // A lock outside the known blocks is a role of its own. No block yields size 0, so the two
    // sorts cannot mix.
    return {0, numberOf(lock)};
}

bool Checker::comesBefore(const LockRole& first, const LockRole& second) const
{
    if (first == second)
        return true;
    const auto inside = m_takenInside.find(first);
    // A depth-first search, which ends because locking adds no pair that would close a cycle.
    return inside != m_takenInside.end() &&
           std::any_of(inside->second.begin(), inside->second.end(),
                       [&](const LockRole& next) { return comesBefore(next, second); });
}

} // namespace lab
