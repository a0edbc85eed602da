#pragma once

#include <string>

/// The path that opens a device from user mode. An adapter's name is its GUID in braces.
inline std::wstring devicePath(const std::wstring& name)
{
    return L"\\\\.\\" + name;
}
