#include "lab/netcfg/connections.h"

#include "lab/machine/control.h"

namespace lab {

std::vector<Connection> connections()
{
    const auto linkStatus = [](bool up) { return up ? NCS_CONNECTED : NCS_MEDIA_DISCONNECTED; };
    std::vector<Connection> all;
    for (const PciDevice& device : pciDevices()) {
        if (device.deviceClass == DeviceClass::Network)
            all.push_back({device.guid, device.enabled ? linkStatus(device.linkUp) : NCS_HARDWARE_DISABLED});
    }
    for (const VirtualAdapterState& adapter : virtualAdapters())
        all.push_back({adapter.guid, linkStatus(adapter.linkUp)});
    return all;
}

} // namespace lab
