// Commands to a card as a whole. Each goes through the first enabled function that accepts it.
#pragma once

#include "tkvtmfc/partition/card.h"

#include <optional>

/// Also reads the card's feature mask.
std::optional<PartitionSettings> ReadNparSettings(NparCard& card);
/// A write that breaks off is finished through the next function, with the rest of the erased sector.
bool WriteNparSettings(const NparCard& card, const PartitionSettings& settings);

/// Takes the functions' personalities and ports from the flash. A card that cannot be read is left without features.
void loadPersonalities(NparCard& card);

/// The functions as the card runs them now.
std::optional<tkvt_pci_cfg_t> queryPciConfig(const NparCard& card);
