#pragma once

#include <objbase.h>

#include <iterator>
#include <optional>
#include <string>

/// The registry form: upper case, in braces.
inline std::wstring guidToText(const GUID& guid)
{
    wchar_t text[std::size(L"{00000000-0000-0000-0000-000000000000}")];
    StringFromGUID2(guid, text, std::size(text));
    return text;
}

inline std::optional<GUID> guidFromText(const std::wstring& text)
{
    GUID guid{};
    if (FAILED(IIDFromString(text.c_str(), &guid)))
        return std::nullopt;
    return guid;
}
