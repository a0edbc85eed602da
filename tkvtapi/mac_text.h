// A team's static MAC address as text. Calls no system function.
#pragma once

#include "common/mac_address.h"
#include "tkvtapi/result.h"

#include <string>
#include <string_view>

/// In the order of the checks.
enum class MacFault { None, WrongLength, BadDigit, Broadcast, Zero, Multicast };

struct ParsedMac {
    MacFault fault = MacFault::None;
    MacAddress address{};
    wchar_t badDigit = 0; ///< In upper case.
    int badPosition = 0;  ///< From 0, separators not counted.
};

/// Whether a team may have the address.
MacFault checkTeamAddress(const MacAddress& address);

/// Twelve hexadecimal digits; ":" and "-" are ignored wherever they stand.
ParsedMac parseMacText(std::wstring_view text);

/// A failure leaves the address as it was.
tkvt_result_t tkvt_parse_mac_address(std::wstring_view text, MacAddress& address);

/// Pairs of upper-case digits.
std::wstring macToText(const MacAddress& address, std::wstring_view separator);
