#include "lab/device_installer/device_installer.h"
#include "lab/device_installer/stand_ins.h"
#include "lab/netcfg/connections.h"
#include "lab/netcfg/team_store.h"
#include "win32/ansi_text.h"
#include "win32/fixed_text.h"
#include "win32/guid_text.h"

namespace lab {

std::string ipAddressOf(const GUID& adapter)
{
    const size_t hash = std::hash<std::wstring>{}(guidToText(adapter));
    const auto octet = [&](int index) { return "." + std::to_string(1 + (hash >> (8 * index)) % 254); };
    return "10" + octet(0) + octet(1) + octet(2);
}

ULONG WINAPI labGetAdaptersInfo(IP_ADAPTER_INFO* adapters, ULONG* size)
{
    const Teams teams = loadTeams();
    std::vector<Connection> listed = connections();
    std::erase_if(listed, [&](const Connection& connection) {
        return connection.status == NCS_HARDWARE_DISABLED || teamOf(teams, connection.guid);
    });
    if (listed.empty())
        return ERROR_NO_DATA;
    if (const ULONG needed = listed.size() * sizeof *adapters; !adapters || *size < needed) {
        *size = needed;
        return ERROR_BUFFER_OVERFLOW;
    }

    for (size_t index = 0; index < listed.size(); ++index) {
        IP_ADAPTER_INFO& adapter = adapters[index] = {};
        adapter.Next = index + 1 < listed.size() ? &adapter + 1 : nullptr;
        copyText(adapter.AdapterName, wideToAnsi(guidToText(listed[index].guid)));
        copyText(adapter.IpAddressList.IpAddress.String, ipAddressOf(listed[index].guid));
    }
    return NO_ERROR;
}

} // namespace lab
