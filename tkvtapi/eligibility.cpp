#include "tkvtapi/eligibility.h"

#include "tkvtapi/adapter_family.h"
#include "tkvtapi/tkvtapi.h"
#include "tkvtapi/trace.h"
#include "win32/registry_key.h"

namespace {

constexpr wchar_t adapterClassKey[] =
    L"System\\CurrentControlSet\\Control\\Class\\{4D36E972-E325-11CE-BFC1-08002BE10318}";
constexpr wchar_t firstTeamingVersion[] = L"1.0.1.0";

} // namespace

bool tkvt_check_driver_version()
{
    const RegistryKey adapters = RegistryKey::open(HKEY_LOCAL_MACHINE, adapterClassKey);
    if (!adapters) {
        tkvt_trace(L"Failed to open %s key.\n", adapterClassKey);
        return false;
    }
    for (const std::wstring& name : adapters.subkeyNames()) {
        const RegistryKey adapter = RegistryKey::open(adapters.get(), name);
        if (!adapter) {
            tkvt_trace(L"Failed to open %s Miniport key.\n", name.c_str());
            return false;
        }
        const auto component = adapter.readText(L"ComponentId");
        const auto version = adapter.readText(L"DriverVersion");
        if (component && version && isOfFamily(*component, olderFamilyId)) {
            tkvt_trace(L"Found matching %s Miniport key\n", name.c_str());
            return *version >= firstTeamingVersion;
        }
    }
    return false;
}

bool hasOutdatedDriver(const AdapterRecord& adapter)
{
    return isOlderFamily(adapter) && !tkvt_check_driver_version();
}

bool isEligible(const AdapterRecord& adapter)
{
    return adapter.ownAdapter != 0 || (isOlderFamily(adapter) && tkvt_check_driver_version());
}
