#include "tkvtmfc/partition/bandwidth_rules.h"

#include <algorithm>
#include <cwchar>

namespace {

constexpr uint32_t smallestShare = 1;
constexpr uint32_t wholePort = 100;

/// A number too large for 32 bits gives the largest that fits, so that it cannot wrap round into a valid share.
uint32_t percentFrom(const std::wstring& text)
{
    constexpr int decimal = 10;
    return static_cast<uint32_t>(std::min<uint64_t>(std::wcstoull(text.c_str(), nullptr, decimal), UINT32_MAX));
}

} // namespace

uint64_t reservedByOthers(const NparCard& card, uint32_t function, const tkvt_npar_cfg_t& config)
{
    uint64_t reserved = 0;
    for (const NparFunction& other : card.functions) {
        const PartitionEntry& entry = config.functions[other.number];
        if (other.number != function && entry.port == portOf(function) && isNetwork(other.personality))
            reserved += entry.minBandwidth;
    }
    return reserved;
}

std::variant<Bandwidth, BandwidthRefusal> checkBandwidth(const std::wstring& minimumText,
                                                         const std::wstring& maximumText, uint64_t reserved)
{
    using enum BandwidthRefusal::Field;
    if (minimumText.empty())
        return BandwidthRefusal{L"Min. bandwidth field is empty", Minimum};
    if (maximumText.empty())
        return BandwidthRefusal{L"Max. bandwidth field is empty", Maximum};

    const Bandwidth wanted{percentFrom(minimumText), percentFrom(maximumText)};
    if (wanted.maximum < wanted.minimum)
        return BandwidthRefusal{L"Max. bandwidth cannot be less than min. bw", Maximum};
    if (wanted.minimum < smallestShare)
        return BandwidthRefusal{L"Bandwidth must be at least 1 %", Minimum};
    if (wanted.maximum > wholePort)
        return BandwidthRefusal{L"Max. bandwidth cannot be more than 100 %", Maximum};
    if (wanted.minimum + reserved > wholePort)
        return BandwidthRefusal{L"Total minimum bandwidth of all NPAR exceeds 100%", Minimum};
    return wanted;
}
