#pragma once

#include "win32/guid_text.h"
#include "win32/registry_key.h"

#include <setupapi.h>

/// The GUID by which the network stack knows a device: all zero when it has none, and nothing when the device's
/// driver key does not open.
inline std::optional<GUID> GetAdapterGuid(HDEVINFO devices, SP_DEVINFO_DATA* device)
{
    HKEY opened = SetupDiOpenDevRegKey(devices, device, DICS_FLAG_GLOBAL, 0, DIREG_DRV, KEY_READ);
    if (opened == INVALID_HANDLE_VALUE)
        return std::nullopt;
    RegistryKey key;
    key.reset(opened);
    return guidFromText(key.readText(L"NetCfgInstanceId").value_or(L"")).value_or(GUID{});
}
