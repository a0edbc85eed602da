// Working memory. The records are too large for a stack, and a failed allocation is a result, not an exception.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

/// A zero-filled block of the process heap, or null with the system's error.
inline void* tkvt_alloc(size_t size, uint32_t* error)
{
    void* block = HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size);
    *error = block ? ERROR_SUCCESS : GetLastError();
    return block;
}

inline void tkvt_free(void* block)
{
    HeapFree(GetProcessHeap(), 0, block);
}

struct HeapDeleter {
    void operator()(void* block) const { tkvt_free(block); }
};

template <typename Record>
using HeapPtr = std::unique_ptr<Record, HeapDeleter>;

/// One zero-filled record, or a run of them; null when memory is short.
template <typename Record>
HeapPtr<Record> allocate(size_t count = 1)
{
    uint32_t error = 0;
    return HeapPtr<Record>(static_cast<Record*>(tkvt_alloc(count * sizeof(Record), &error)));
}
