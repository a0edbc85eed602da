#include "tkvtmfc/frame/texts.h"

#include "tkvtapi/tkvtapi.h"

#include <cstdarg>
#include <cwchar>

std::wstring formatText(const wchar_t* format, ...)
{
    // Room for the longest message around the longest name.
    constexpr size_t maxTextLength = 1023;
    wchar_t text[maxTextLength + 1] = L"";
    va_list arguments;
    va_start(arguments, format);
    std::vswprintf(text, maxTextLength, format, arguments);
    va_end(arguments);
    return text;
}

std::wstring propertyValueText(uint32_t id, uint32_t value)
{
    wchar_t text[propertyValueTextSize] = L"";
    tkvt_get_property_value_text(static_cast<int32_t>(id), value, text);
    return text;
}
