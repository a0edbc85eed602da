// The table in which the flash lists its own regions.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr uint32_t flashSize = 0x400000;
inline constexpr uint32_t flashLayoutAddress = 0x3F1000;
inline constexpr uint32_t maxFlashRegions = 50;
inline constexpr uint8_t partitionSettingsRegion = 0x93;

struct FlashLayoutHeader {
    uint16_t reserved1;
    uint16_t length; ///< Bytes, this header included.
    uint32_t reserved2;
};

struct FlashLayoutEntry {
    uint8_t region;
    uint8_t reserved1[3];
    uint32_t size;
    uint32_t start;
    uint32_t reserved2;
};
static_assert(sizeof(FlashLayoutEntry) == 16 && offsetof(FlashLayoutEntry, start) == 8);

struct FlashLayoutTable {
    FlashLayoutHeader header;
    FlashLayoutEntry entries[maxFlashRegions];
};
static_assert(offsetof(FlashLayoutTable, entries) == 8);
