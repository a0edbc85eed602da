#include "tkvtapi/network_connections.h"

#include "win32/com_ptr.h"

#include <cstdio>
#include <memory>

bool forEachConnection(const Library& netshell, const std::function<void(const NETCON_PROPERTIES&)>& visit)
{
    const auto freeProperties = netshell.find<void WINAPI(NETCON_PROPERTIES*)>("NcFreeNetconProperties");
    if (!freeProperties) {
        std::printf("GetProcAddress failed: Failed to get NcFreeNetconProperties\n");
        return false;
    }

    ComPtr<INetConnectionManager> manager;
    ComPtr<IEnumNetConnection> connections;
    if (FAILED(manager.create(CLSID_ConnectionManager, IID_INetConnectionManager, CLSCTX_ALL)) ||
        FAILED(manager->EnumConnections(NCME_DEFAULT, connections.put())))
        return false;

    ComPtr<INetConnection> connection;
    ULONG fetched = 0;
    while (connections->Next(1, connection.put(), &fetched) == S_OK) {
        NETCON_PROPERTIES* properties = nullptr;
        if (FAILED(connection->GetProperties(&properties)))
            continue;
        const std::unique_ptr<NETCON_PROPERTIES, decltype(freeProperties)> owner(properties, freeProperties);
        visit(*owner);
    }
    return true;
}
