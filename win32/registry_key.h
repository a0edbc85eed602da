#pragma once

#include "win32/unique_resource.h"

#include <windows.h>

#include <iterator>
#include <optional>
#include <string>
#include <vector>

/// Owns an open registry key. A key that could not be opened is empty, and has neither values nor subkeys.
class RegistryKey : public UniqueResource<HKEY, RegCloseKey> {
public:
    static RegistryKey open(HKEY parent, const std::wstring& path, REGSAM access = KEY_READ)
    {
        RegistryKey key;
        RegOpenKeyExW(parent, path.c_str(), 0, access, key.put());
        return key;
    }

    static RegistryKey create(HKEY parent, const std::wstring& path, REGSAM access = KEY_READ | KEY_WRITE,
                              DWORD options = REG_OPTION_NON_VOLATILE)
    {
        RegistryKey key;
        RegCreateKeyExW(parent, path.c_str(), 0, nullptr, options, access, nullptr, key.put(), nullptr);
        return key;
    }

    std::optional<DWORD> readNumber(const wchar_t* name) const
    {
        DWORD number = 0;
        DWORD size = sizeof number;
        if (RegGetValueW(get(), nullptr, name, RRF_RT_REG_DWORD, nullptr, &number, &size) != ERROR_SUCCESS)
            return std::nullopt;
        return number;
    }

    std::optional<std::wstring> readText(const wchar_t* name) const
    {
        DWORD size = 0;
        if (RegGetValueW(get(), nullptr, name, RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS)
            return std::nullopt;
        std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
        if (RegGetValueW(get(), nullptr, name, RRF_RT_REG_SZ, nullptr, text.data(), &size) != ERROR_SUCCESS)
            return std::nullopt;
        text.resize(text.find(L'\0'));
        return text;
    }

    bool write(const wchar_t* name, DWORD type, const void* data, size_t size) const
    {
        return RegSetValueExW(get(), name, 0, type, static_cast<const BYTE*>(data), static_cast<DWORD>(size)) ==
               ERROR_SUCCESS;
    }

    bool writeNumber(const wchar_t* name, DWORD number) const { return write(name, REG_DWORD, &number, sizeof number); }

    bool writeText(const wchar_t* name, const std::wstring& text) const
    {
        return write(name, REG_SZ, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
    }

    std::vector<std::wstring> subkeyNames() const
    {
        constexpr DWORD maxKeyNameLength = 255;
        std::vector<std::wstring> names;
        wchar_t name[maxKeyNameLength + 1];
        while (RegEnumKeyW(get(), static_cast<DWORD>(names.size()), name, std::size(name)) == ERROR_SUCCESS)
            names.emplace_back(name);
        return names;
    }
};
