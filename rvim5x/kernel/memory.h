// Non-paged memory, always zero-filled and under the driver's one pool tag. Up to DISPATCH_LEVEL.
#pragma once

#include <ndis.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

inline constexpr ULONG poolTag = 0x0050584D;

/// Opens every record and packet descriptor of the driver's own, so that they stand out in a memory dump.
inline constexpr uint32_t recordMagic = 0xBABECAFE;

struct PoolDeleter {
    template <typename T>
    void operator()(T* object) const
    {
        object->~T();
        NdisFreeMemory(object, 0, 0);
    }
};

template <typename T>
using Owned = std::unique_ptr<T, PoolDeleter>;

/// Null when memory is short.
template <typename T>
Owned<T[]> allocateArray(UINT count)
{
    void* block = nullptr;
    if (NdisAllocateMemoryWithTag(&block, count * sizeof(T), poolTag) != NDIS_STATUS_SUCCESS)
        return nullptr;
    std::memset(block, 0, count * sizeof(T));
    return Owned<T[]>(static_cast<T*>(block));
}

/// Null when memory is short.
template <typename T>
Owned<T> allocate()
{
    void* block = allocateArray<uint8_t>(sizeof(T)).release();
    return Owned<T>(block ? new (block) T() : nullptr);
}
