// SetupAPI's device lists. Failures are thrown as std::runtime_error.
#pragma once

#include "win32/unique_resource.h"

#include <windows.h>

#include <setupapi.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace lab {

/// Throws "cannot <action>", with the system's last error.
inline void require(bool succeeded, const std::string& action)
{
    if (const DWORD error = GetLastError(); !succeeded)
        throw std::runtime_error("cannot " + action + " (error " + std::to_string(error) + ")");
}

using DeviceSet = UniqueResource<HDEVINFO, SetupDiDestroyDeviceInfoList>;

inline DeviceSet openDevices(const GUID& deviceClass)
{
    const HDEVINFO set = SetupDiGetClassDevsW(&deviceClass, nullptr, nullptr, DIGCF_PRESENT);
    require(set != INVALID_HANDLE_VALUE, "list the devices");
    return DeviceSet(set);
}

inline SP_DEVINFO_DATA emptyDeviceData()
{
    SP_DEVINFO_DATA data{};
    data.cbSize = sizeof data;
    return data;
}

inline std::vector<SP_DEVINFO_DATA> devicesOf(const DeviceSet& set)
{
    std::vector<SP_DEVINFO_DATA> devices;
    for (SP_DEVINFO_DATA data = emptyDeviceData(); SetupDiEnumDeviceInfo(set.get(), devices.size(), &data);)
        devices.push_back(data);
    return devices;
}

} // namespace lab
