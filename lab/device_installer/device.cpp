#include "lab/device_installer/device_installer.h"

#include "lab/machine/control.h"
#include "win32/guid_text.h"
#include "win32/registry_key.h"

#include <devguid.h>

namespace lab {

Device::Device(const GUID& adapter) : m_set(openDevices(GUID_DEVCLASS_NET))
{
    for (SP_DEVINFO_DATA& data : devicesOf(m_set)) {
        RegistryKey driver;
        driver.reset(SetupDiOpenDevRegKey(set(), &data, DICS_FLAG_GLOBAL, 0, DIREG_DRV, KEY_READ));
        if (guidFromText(driver.readText(L"NetCfgInstanceId").value_or(L"")) == adapter) {
            m_data = data;
            return;
        }
    }
    throw std::runtime_error("the machine has no such network device");
}

std::wstring Device::text(DWORD property)
{
    wchar_t text[MAX_PATH]{};
    require(SetupDiGetDeviceRegistryPropertyW(set(), &m_data, property, nullptr, reinterpret_cast<BYTE*>(text),
                                              sizeof text, nullptr),
            "read a device property");
    return text;
}

GUID privilegedAdapter()
{
    // Functions are listed in their order, and a card's first is the privileged one.
    const std::vector<PciDevice> functions = adaptersOf(CardKind::Converged);
    if (functions.empty())
        throw std::runtime_error("the machine has no partitionable card");
    return functions.front().guid;
}

} // namespace lab
