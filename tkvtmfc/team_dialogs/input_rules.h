// What the team dialogs and commands refuse, and in which words. A refusal is null, or empty, for good input.
#pragma once

#include "tkvtapi/mac_text.h"
#include "tkvtapi/records.h"

#include <optional>
#include <string>

/// The decimal number that the text begins with; 0 when it begins with none, and nothing for an empty text.
/// A negative or huge number comes out above every limit that the dialogs have.
std::optional<uint32_t> leadingNumber(const std::wstring& text);

const wchar_t* delayRefusal(std::optional<uint32_t> seconds);
const wchar_t* vlanIdRefusal(std::optional<uint32_t> id, bool tagged);
std::wstring macRefusal(const ParsedMac& mac);

/// Neither 802.3ad type takes a CNA function or a partition.
const wchar_t* aggregationRefusal(const AdapterRecord& adapter);
/// Whether the adapter may be checked as a member of a new team.
const wchar_t* CheckAdapterEligible(const AdapterRecord& adapter, TeamType type);
/// Whether the member may leave a team that goes on without it.
const wchar_t* removalRefusal(const TeamRecord& team, const AdapterRecord& member);

/// TCP connection offload may be switched on for a failsafe team only.
bool isUnsupportedOffload(TeamType type, uint32_t propertyId, uint32_t value);
inline constexpr wchar_t unsupportedOffloadText[] =
    L"Enabling TCP Connection Offload on 802.3ad teams is not supported. "
    L"The change made to this property will not be applied to the team.";
