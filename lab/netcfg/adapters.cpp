#include "lab/netcfg/adapters.h"

#include "lab/machine/control.h"
#include "lab/machine/registry_layout.h"
#include "lab/netcfg/property_table.h"
#include "win32/fixed_text.h"
#include "win32/guid_text.h"
#include "win32/registry_key.h"

namespace lab {

std::vector<AdapterRecord> presentAdapters()
{
    std::vector<AdapterRecord> adapters;
    for (const PciDevice& device : pciDevices()) {
        if (device.deviceClass != DeviceClass::Network || adapters.size() == maxAdapters)
            continue;
        AdapterRecord& adapter = adapters.emplace_back();
        adapter.guid = device.guid;
        copyText(adapter.displayName, textOf(device.name));
        copyText(adapter.hardwareId, textOf(device.hardwareId));
        copyText(adapter.location, textOf(device.location));
        adapter.ownAdapter = device.isOwn();
    }
    return adapters;
}

PropertyList adapterProperties(const GUID& adapter)
{
    const RegistryKey key = RegistryKey::open(HKEY_LOCAL_MACHINE, parametersKey(guidToText(adapter)));
    PropertyList properties = defaultProperties();
    for (PropertyEntry& property : properties)
        property.value = key.readNumber(property.keyword).value_or(property.value);
    return properties;
}

} // namespace lab
