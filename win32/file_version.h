#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

/// Major, minor, build and revision.
using FileVersion = std::array<WORD, 4>;

/// The fixed file version of a binary. A bare name is searched for as a library would be. Needs version.dll.
inline std::optional<FileVersion> readFileVersion(const std::wstring& path)
{
    std::vector<BYTE> block(GetFileVersionInfoSizeW(path.c_str(), nullptr));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT size = 0;
    if (block.empty() || !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data()) ||
        !VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&fixed), &size) || size < sizeof *fixed)
        return std::nullopt;
    return FileVersion{HIWORD(fixed->dwFileVersionMS), LOWORD(fixed->dwFileVersionMS), HIWORD(fixed->dwFileVersionLS),
                       LOWORD(fixed->dwFileVersionLS)};
}
