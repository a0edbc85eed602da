#include "lab/adapter/flash_image.h"

#include "lab/adapter/flash_state.h"

#include <algorithm>
#include <cstring>
#include <random>

namespace lab {
namespace {

struct Region {
    uint8_t id;
    uint8_t reserved1[3];
    uint32_t size;
    uint32_t start;
    uint32_t reserved2;
};

struct LayoutTable {
    uint16_t version;
    uint16_t length;
    uint32_t reserved;
    Region regions[4];
};

constexpr uint32_t settingsSector = FlashAddress::PartitionSettings / flashSectorSize * flashSectorSize;
constexpr uint32_t neighbourSize = 0x400;
constexpr uint8_t partitionSettingsRegion = 0x93;

/// The settings share their sector with three regions of the firmware: at its start, just behind them, and at its end.
constexpr LayoutTable layout{
    .version = 1,
    .length = sizeof(LayoutTable),
    .reserved = 0,
    .regions = {
        {0x90, {}, neighbourSize, settingsSector, 0},
        {partitionSettingsRegion, {}, sizeof(PartitionSettings), FlashAddress::PartitionSettings, 0},
        {0x94, {}, neighbourSize, FlashAddress::PartitionSettings + sizeof(PartitionSettings), 0},
        {0x95, {}, neighbourSize, settingsSector + flashSectorSize - neighbourSize, 0},
    }};

constexpr uint32_t partitioningFirmware = 0x80000002;
constexpr uint16_t factoryMinBandwidth = 10;
constexpr uint16_t factoryMaxBandwidth = 100;

template <typename Record>
void store(std::span<uint8_t> cells, uint32_t address, const Record& record)
{
    std::memcpy(&cells[address], &record, sizeof record);
}

} // namespace

void writeFactoryImage(std::span<uint8_t> cells, uint32_t featureMask,
                       const std::array<Personality, maxPciFunctions>& personalities)
{
    std::ranges::fill(cells, erasedByte);
    store(cells, FlashAddress::FirmwareMode, partitioningFirmware);
    store(cells, FlashAddress::FeatureMask, featureMask);
    store(cells, FlashAddress::LayoutTable, layout);

    std::minstd_rand firmwareBytes;
    for (const Region& region : layout.regions)
        std::ranges::generate(cells.subspan(region.start, region.size), std::ref(firmwareBytes));

    PartitionSettings settings = readPartitionSettings(cells);
    for (uint32_t function = 0; function < maxPciFunctions; ++function) {
        settings[function].personality = personalities[function];
        settings[function].port = portOf(function);
        settings[function].minBandwidth = factoryMinBandwidth;
        settings[function].maxBandwidth = factoryMaxBandwidth;
    }
    store(cells, FlashAddress::PartitionSettings, settings);
}

PartitionSettings readPartitionSettings(std::span<const uint8_t> cells)
{
    PartitionSettings settings;
    std::memcpy(&settings, &cells[FlashAddress::PartitionSettings], sizeof settings);
    return settings;
}

} // namespace lab
