#pragma once

#include <windows.h>

#include <cstdlib>
#include <string>

/// The shipped driver of this program's width.
inline std::wstring shippedDriverPath()
{
    return std::wstring(_wgetenv(L"RV_DIST")) + (sizeof(void*) == 8 ? L"\\x64" : L"\\x86") + L"\\rvzorv.sys";
}

template <typename Thing>
Thing* inImage(HMODULE image, DWORD offset)
{
    return reinterpret_cast<Thing*>(reinterpret_cast<BYTE*>(image) + offset);
}

inline const IMAGE_OPTIONAL_HEADER& headerOf(HMODULE image)
{
    return inImage<IMAGE_NT_HEADERS>(image, inImage<IMAGE_DOS_HEADER>(image, 0)->e_lfanew)->OptionalHeader;
}
