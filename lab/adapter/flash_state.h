#pragma once

#include <cstdint>

namespace lab {

inline constexpr uint32_t flashSize = 0x400000;
inline constexpr uint32_t flashSectorSize = 0x10000;
inline constexpr uint8_t erasedByte = 0xFF;

/// What a new card's flash holds, and where.
namespace FlashAddress {
inline constexpr uint32_t FirmwareMode = 0x4260;
inline constexpr uint32_t FeatureMask = 0x380008;
inline constexpr uint32_t PartitionSettings = 0x3E8000;
inline constexpr uint32_t LayoutTable = 0x3F1000;
} // namespace FlashAddress

enum class FlashFault : uint32_t {
    None,
    WritesDisabled,  ///< The status register is locked for good, with the blocks protected.
    ProtectionStuck, ///< The status register takes writes, but the blocks stay protected.
    EraseIgnored,    ///< An erase ends as usual, but has changed nothing.
    SemaphoreBusy,   ///< The firmware never lets go of the semaphore.
};

struct FlashState {
    bool semaphoreHeld;
    bool isProtected;
    uint32_t sectorsErased;
    uint32_t wordsProgrammed;
    uint32_t wordsRead;
};

} // namespace lab
