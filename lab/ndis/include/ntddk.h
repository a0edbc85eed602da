// The little of the Windows kernel that the driver and the NDIS stand-in use, for the native hosts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#define NTAPI

using PVOID = void*;
using PCSTR = const char*;
using UCHAR = uint8_t;
using PUCHAR = UCHAR*;
using BOOLEAN = uint8_t;
using PBOOLEAN = BOOLEAN*;
using USHORT = uint16_t;
using INT = int;
using UINT = unsigned;
using PUINT = UINT*;
using LONG = int32_t;
using ULONG = uint32_t;
using PULONG = ULONG*;
using ULONGLONG = uint64_t;
using ULONG_PTR = uintptr_t;
using WCHAR = char16_t;
using PWSTR = WCHAR*;
using NTSTATUS = LONG;

// Supplies the kernel types and calls that the NDIS headers build on. The integer aliases have
// fixed widths where Windows does, so ULONG stays 32 bits even on hosts whose long has 64. Memory
// descriptors and the system address lookup are defined here; locks, interrupt levels and
// descriptor allocation are only declared.
inline constexpr BOOLEAN FALSE = 0;
inline constexpr BOOLEAN TRUE = 1;

struct UNICODE_STRING {
    // Both lengths count bytes, not characters: "abc" has a Length of 6. The text need not end in
    // a zero.
    USHORT Length;
    USHORT MaximumLength;
    PWSTR Buffer;
};
using PUNICODE_STRING = UNICODE_STRING*;
using PSTRING = struct STRING*;

struct DRIVER_OBJECT {};
using PDRIVER_OBJECT = DRIVER_OBJECT*;
using PDRIVER_UNLOAD = void (*)(PDRIVER_OBJECT);

using KIRQL = UCHAR;
using KSPIN_LOCK = ULONG_PTR;
inline constexpr KIRQL PASSIVE_LEVEL = 0;
inline constexpr KIRQL DISPATCH_LEVEL = 2;

struct MDL {
    // Links the buffers of one packet; null ends the chain.
    MDL* Next;
    short MdlFlags;
    PVOID MappedSystemVa;
    PVOID StartVa;
    ULONG ByteCount;
};
using PMDL = MDL*;
inline constexpr short MDL_SOURCE_IS_NONPAGED_POOL = 4;

enum MM_PAGE_PRIORITY { LowPagePriority = 0, NormalPagePriority = 16, HighPagePriority = 32 };

inline PVOID MmGetSystemAddressForMdlSafe(PMDL mdl, MM_PAGE_PRIORITY)
{
    // Only the one flag is consulted, so a descriptor without it yields null even if
    // MappedSystemVa is set. Callers have to handle that null.
    return (mdl->MdlFlags & MDL_SOURCE_IS_NONPAGED_POOL) != 0 ? mdl->MappedSystemVa : nullptr;
}

extern "C" {
void KeRaiseIrql(KIRQL newIrql, KIRQL* oldIrql);
void KeLowerIrql(KIRQL newIrql);
// The level stored in oldIrql has to be passed to the matching KeReleaseSpinLock.
void KeAcquireSpinLock(KSPIN_LOCK* lock, KIRQL* oldIrql);
void KeReleaseSpinLock(KSPIN_LOCK* lock, KIRQL newIrql);
// For callers already at DISPATCH_LEVEL: no level is saved, so it pairs with
// KeReleaseSpinLockFromDpcLevel.
void KeAcquireSpinLockAtDpcLevel(KSPIN_LOCK* lock);
void KeReleaseSpinLockFromDpcLevel(KSPIN_LOCK* lock);
void KeStallExecutionProcessor(ULONG microseconds);
PMDL IoAllocateMdl(PVOID address, ULONG length, BOOLEAN secondary, BOOLEAN chargeQuota, struct IRP* irp);
void IoFreeMdl(PMDL mdl);
ULONG DbgPrint(PCSTR format, ...);
}
