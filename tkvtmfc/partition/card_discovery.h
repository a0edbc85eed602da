#pragma once

#include "tkvtmfc/partition/card.h"

#include <optional>
#include <vector>

/// The maker's partitionable cards, put together from the network and storage devices that are present; their flash
/// is not read yet. Nothing when Windows cannot list the devices. The thread must have initialised COM.
std::optional<std::vector<NparCard>> discoverCards();
