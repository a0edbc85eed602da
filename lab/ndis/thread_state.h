#pragma once

#include "lab/ndis/types.h"

#include <array>

namespace lab {

/// What the kernel knows of a processor. Under Wine only the stand-in sees it; natively the driver does too.
struct ThreadState {
    uint8_t irql = 0;
    uint8_t locksHeld = 0; ///< Kept only for the checker, like the locks themselves.
    std::array<const void*, 8> locks = {};
    const NdisPacket* indicating = nullptr; ///< The packet in the driver's ReceivePacket handler.
};

inline constinit thread_local ThreadState thisThread;

} // namespace lab
