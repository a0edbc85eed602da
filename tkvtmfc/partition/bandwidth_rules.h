// The limits on a NIC function's share of its port.
#pragma once

#include "tkvtmfc/partition/card.h"

#include <string>
#include <variant>

/// In percent of the port's speed.
struct Bandwidth {
    uint32_t minimum;
    uint32_t maximum;
};

struct BandwidthRefusal {
    enum class Field { Minimum, Maximum };

    const wchar_t* message;
    Field field; ///< The one to correct.
};

/// The sum of the minimums that the other network functions of the function's port are guaranteed.
uint64_t reservedByOthers(const NparCard& card, uint32_t function, const tkvt_npar_cfg_t& config);

/// Reads what was typed, or names the first rule that it breaks.
std::variant<Bandwidth, BandwidthRefusal> checkBandwidth(const std::wstring& minimumText,
                                                         const std::wstring& maximumText, uint64_t reserved);
