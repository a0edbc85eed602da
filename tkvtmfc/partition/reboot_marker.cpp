#include "tkvtmfc/partition/reboot_marker.h"

#include "win32/registry_key.h"

#include <bit>
#include <cstdint>

namespace {

constexpr wchar_t markerName[] = L"npar_reboot_req";

RegistryKey openServiceKey()
{
    return RegistryKey::open(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Services\\TKNDNIC", KEY_ALL_ACCESS);
}

uint64_t millisecondsSince1601()
{
    constexpr uint64_t fileTimeUnitsPerMillisecond = 10'000;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    return std::bit_cast<uint64_t>(now) / fileTimeUnitsPerMillisecond;
}

} // namespace

void SetRebootRequired()
{
    const uint64_t now = millisecondsSince1601();
    if (const RegistryKey key = openServiceKey())
        key.write(markerName, REG_QWORD, &now, sizeof now);
}

bool IsRebootPending()
{
    // The 32-bit count starts again after 49 days, which would pass for a restart.
    const uint64_t systemStart = millisecondsSince1601() - GetTickCount64();
    uint64_t changed = 0;
    DWORD size = sizeof changed;
    const RegistryKey key = openServiceKey();
    return key &&
           RegQueryValueExW(key.get(), markerName, nullptr, nullptr, reinterpret_cast<BYTE*>(&changed), &size) ==
               ERROR_SUCCESS &&
           changed > systemStart;
}
