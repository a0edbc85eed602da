#include "tkvtapi/mac_text.h"

#include <algorithm>

namespace {

constexpr std::wstring_view hexDigits = L"0123456789ABCDEF";
constexpr int digitCount = 2 * sizeof(MacAddress);

bool isDigitPlace(wchar_t character)
{
    return character != L':' && character != L'-';
}

wchar_t upperCase(wchar_t character)
{
    return character >= L'a' && character <= L'z' ? character - L'a' + L'A' : character;
}

} // namespace

MacFault checkTeamAddress(const MacAddress& address)
{
    if (address == broadcastAddress)
        return MacFault::Broadcast;
    if (address == MacAddress{})
        return MacFault::Zero;
    return isGroupAddress(address) ? MacFault::Multicast : MacFault::None;
}

ParsedMac parseMacText(std::wstring_view text)
{
    if (std::ranges::count_if(text, isDigitPlace) != digitCount)
        return {.fault = MacFault::WrongLength};

    MacAddress address{};
    int position = 0;
    for (const wchar_t character : text) {
        if (!isDigitPlace(character))
            continue;
        const size_t value = hexDigits.find(upperCase(character));
        if (value == std::wstring_view::npos)
            return {.fault = MacFault::BadDigit, .badDigit = upperCase(character), .badPosition = position};
        uint8_t& byte = address[position++ / 2];
        byte = byte * hexDigits.size() + value;
    }
    return {.fault = checkTeamAddress(address), .address = address};
}

tkvt_result_t tkvt_parse_mac_address(std::wstring_view text, MacAddress& address)
{
    const ParsedMac parsed = parseMacText(text);
    if (parsed.fault != MacFault::None)
        return tkvt_result_t::InvalidMacAddress;
    address = parsed.address;
    return tkvt_result_t::Success;
}

std::wstring macToText(const MacAddress& address, std::wstring_view separator)
{
    std::wstring text;
    for (const uint8_t byte : address) {
        if (!text.empty())
            text += separator;
        text += {hexDigits[byte / hexDigits.size()], hexDigits[byte % hexDigits.size()]};
    }
    return text;
}
