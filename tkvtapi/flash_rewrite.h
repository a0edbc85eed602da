#pragma once

#include "tkvtapi/heap.h"

#include <cstddef>

/// What one attempt at a flash write hands on to the next, through another function of the same card. After the erase,
/// this is the only copy of the bytes that share the region's sectors. The caller only keeps it alive.
struct FlashRewrite {
    bool attempted = false;
    uint32_t regionStart = 0;
    HeapPtr<std::byte> sectors; ///< Null until all of them have been read.
};
