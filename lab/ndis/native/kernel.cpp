// The kernel's part on the native hosts: IRQL, spin locks, stalls and memory descriptors.
#include "lab/ndis/state.h"

#include <cstdarg>
#include <cstdio>

using namespace lab;

// The IRQL is a value kept for each thread. Raising it to the level it already has is allowed.
void KeRaiseIrql(KIRQL newIrql, KIRQL* oldIrql)
{
    library->checker.require(newIrql >= thisThread.irql, __func__, "lowers the IRQL");
    *oldIrql = std::exchange(thisThread.irql, newIrql);
}

void KeLowerIrql(KIRQL newIrql)
{
    // Under a lock the IRQL may fall as far as DISPATCH_LEVEL but no further.
    library->checker.require(newIrql <= thisThread.irql && (newIrql >= DISPATCH_LEVEL || thisThread.locksHeld == 0),
                             __func__, "raises the IRQL, or lowers it under a lock");
    thisThread.irql = newIrql;
}

void KeAcquireSpinLockAtDpcLevel(KSPIN_LOCK* lock)
{
    if (library->checker.isOn()) {
        library->checker.require(thisThread.irql >= DISPATCH_LEVEL, __func__, "called below DISPATCH_LEVEL");
        library->checker.locking(lock);
    }
    // The exchange returns 0 to the one that takes the lock. The others must yield, since under
    // the lockstep scheduler the holder shares their real thread and could not run otherwise.
    while (std::atomic_ref(*lock).exchange(1, std::memory_order_acquire) != 0)
        library->scheduler.yield();
}

void KeReleaseSpinLockFromDpcLevel(KSPIN_LOCK* lock)
{
    // Told before the store, after which another thread can have the lock.
    if (library->checker.isOn())
        library->checker.unlocking(lock);
    std::atomic_ref(*lock).store(0, std::memory_order_release);
}

void KeAcquireSpinLock(KSPIN_LOCK* lock, KIRQL* oldIrql)
{
    // The caller may keep the old IRQL in memory that the lock guards.
    const KIRQL irql = std::exchange(thisThread.irql, DISPATCH_LEVEL);
    KeAcquireSpinLockAtDpcLevel(lock);
    *oldIrql = irql;
}

void KeReleaseSpinLock(KSPIN_LOCK* lock, KIRQL newIrql)
{
    // The lock goes first, as KeLowerIrql reports a fall below DISPATCH_LEVEL with a lock held.
    KeReleaseSpinLockFromDpcLevel(lock);
    KeLowerIrql(newIrql);
}

void KeStallExecutionProcessor(ULONG microseconds)
{
    library->scheduler.sleep(Duration(microseconds));
}

PMDL IoAllocateMdl(PVOID address, ULONG length, BOOLEAN, BOOLEAN, IRP*)
{
    auto* mdl = new MDL{nullptr, 0, nullptr, address, length};
    library->checker.acquired(Resource::Buffer, mdl);
    return mdl;
}

void IoFreeMdl(PMDL mdl)
{
    // Signed off before the delete, after which a new MDL could be given the same address.
    library->checker.released(Resource::Buffer, mdl);
    delete mdl;
}

ULONG DbgPrint(PCSTR format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    std::vfprintf(stderr, format, arguments);
    va_end(arguments);
    return 0;
}
