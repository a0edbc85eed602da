// What a converged card's flash holds.
#pragma once

#include "common/partition_settings.h"

#include <span>

namespace lab {

/// Fills flashSize cells as the factory does. Firmware bytes lie in and around the partition settings, so that a
/// rewrite that loses a neighbour shows.
void writeFactoryImage(std::span<uint8_t> cells, uint32_t featureMask,
                       const std::array<Personality, maxPciFunctions>& personalities);

/// The settings as the firmware finds them at power-on.
PartitionSettings readPartitionSettings(std::span<const uint8_t> cells);

} // namespace lab
