#include "lab/netcfg/network_setup.h"

#include "lab/netcfg/adapters.h"
#include "lab/netcfg/driver_registry.h"
#include "lab/netcfg/driver_update.h"
#include "tkvtapi/adapter_family.h"
#include "win32/registry_key.h"

namespace lab {

void removeAllTeams()
{
    updateDriver(loadTeams(), {}, {});
    storeTeams({});
    for (const AdapterRecord& adapter : presentAdapters())
        deleteParameters(adapter.guid);
}

void setOlderDriverVersion(const std::wstring& version)
{
    const RegistryKey networkClass = RegistryKey::open(
        HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}");
    for (const std::wstring& name : networkClass.subkeyNames()) {
        const RegistryKey driver = RegistryKey::open(networkClass.get(), name, KEY_READ | KEY_WRITE);
        if (isOfFamily(driver.readText(L"ComponentId").value_or(L""), olderFamilyId))
            driver.writeText(L"DriverVersion", version);
    }
}

} // namespace lab
