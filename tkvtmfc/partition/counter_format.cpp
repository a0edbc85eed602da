#include "tkvtmfc/partition/counter_format.h"

#include <windows.h>

#include <cwchar>
#include <iterator>

namespace {

std::wstring localeText(LCTYPE setting)
{
    constexpr int maxSettingLength = 18;
    wchar_t text[maxSettingLength + 1]{};
    GetLocaleInfoW(LOCALE_USER_DEFAULT, setting, text, std::size(text));
    return text;
}

UINT localeNumber(LCTYPE setting)
{
    return _wtoi(localeText(setting).c_str());
}

} // namespace

std::wstring FormatCounter(uint64_t value)
{
    // The locale's own format would add its decimals to a whole number.
    std::wstring decimalSeparator = localeText(LOCALE_SDECIMAL);
    std::wstring thousandsSeparator = localeText(LOCALE_STHOUSAND);
    const NUMBERFMTW format{.NumDigits = 0,
                            .LeadingZero = localeNumber(LOCALE_ILZERO),
                            .Grouping = localeNumber(LOCALE_SGROUPING),
                            .lpDecimalSep = decimalSeparator.data(),
                            .lpThousandSep = thousandsSeparator.data(),
                            .NegativeOrder = localeNumber(LOCALE_INEGNUMBER)};

    constexpr int maxGroupedLength = 127;
    wchar_t grouped[maxGroupedLength + 1];
    std::wstring digits = std::to_wstring(value);
    if (GetNumberFormatW(LOCALE_USER_DEFAULT, 0, digits.c_str(), &format, grouped, std::size(grouped)) == 0)
        return digits;
    return grouped;
}
