// Conversions between wide texts and texts in the process's ANSI code page.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

inline std::wstring ansiToWide(std::string_view text)
{
    const auto convert = [&](wchar_t* out, size_t room) {
        return MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out, static_cast<int>(room));
    };
    std::wstring wide(convert(nullptr, 0), L'\0');
    convert(wide.data(), wide.size());
    return wide;
}

inline std::string wideToAnsi(std::wstring_view text)
{
    const auto convert = [&](char* out, size_t room) {
        return WideCharToMultiByte(CP_ACP, 0, text.data(), static_cast<int>(text.size()), out, static_cast<int>(room),
                                   nullptr, nullptr);
    };
    std::string ansi(convert(nullptr, 0), '\0');
    convert(ansi.data(), ansi.size());
    return ansi;
}
