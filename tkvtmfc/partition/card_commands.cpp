#include "tkvtmfc/partition/card_commands.h"

#include "tkvtapi/flash_rewrite.h"
#include "tkvtapi/tkvtapi.h"

#include <algorithm>

namespace {

template <typename DeviceCommand>
bool throughAnyFunction(const NparCard& card, DeviceCommand command)
{
    return std::any_of(card.functions.begin(), card.functions.end(), [&](const NparFunction& function) {
        return function.enabled && command(&function.guid) == tkvt_result_t::Success;
    });
}

} // namespace

std::optional<PartitionSettings> ReadNparSettings(NparCard& card)
{
    PartitionSettings settings{};
    const bool read = throughAnyFunction(card, [&](const GUID* adapter) {
        const tkvt_result_t result = tkvt_read_npar_flash(adapter, sizeof settings, &settings);
        return result == tkvt_result_t::Success ? tkvt_get_feature_mask(adapter, &card.featureMask) : result;
    });
    return read ? std::optional(settings) : std::nullopt;
}

bool WriteNparSettings(const NparCard& card, const PartitionSettings& settings)
{
    FlashRewrite rewrite;
    return throughAnyFunction(card, [&](const GUID* adapter) {
        return tkvt_write_npar_flash(adapter, sizeof settings, &settings, &rewrite);
    });
}

void loadPersonalities(NparCard& card)
{
    const std::optional<PartitionSettings> settings = ReadNparSettings(card);
    if (!settings) {
        card.featureMask = 0;
        return;
    }
    for (NparFunction& function : card.functions) {
        const FunctionSettings& block = (*settings)[function.number];
        function.personality = block.personality;
        // The port is used as an index, and a damaged flash can hold anything.
        function.port = block.port < portsPerCard ? block.port : portOf(function.number);
    }
}

std::optional<tkvt_pci_cfg_t> queryPciConfig(const NparCard& card)
{
    tkvt_pci_cfg_t config{};
    const bool read =
        throughAnyFunction(card, [&](const GUID* adapter) { return tkvt_query_pci_config(adapter, &config); });
    return read ? std::optional(config) : std::nullopt;
}
