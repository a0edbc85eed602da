// Where the lab machine keeps the network configuration. The paths are below HKEY_LOCAL_MACHINE.
#pragma once

#include <string>

namespace lab {

inline const std::wstring controlSetKey = L"SYSTEM\\CurrentControlSet\\";

/// The driver's protocol sections, such as "RvZorv\Parameters", are paths below this key.
inline const std::wstring servicesKey = controlSetKey + L"Services\\";

/// Holds one key for each team, named by its GUID. "UpperBindings" lists "\Device\{GUID}" of each virtual adapter.
inline const std::wstring teamsKey = servicesKey + L"RvZorv\\Parameters\\Teams";

/// Holds "TeamGuid" and "DirectBind". An adapter that has this key is bound whenever it starts.
inline std::wstring bindingKey(const std::wstring& adapterGuid)
{
    return servicesKey + L"RvZorv\\Parameters\\Adapters\\" + adapterGuid;
}

/// Holds a virtual adapter's "VlanType" and "VlanId", or an adapter's advanced keywords, which are read at each bind.
inline std::wstring parametersKey(const std::wstring& adapterGuid)
{
    return servicesKey + adapterGuid + L"\\Parameters";
}

} // namespace lab
