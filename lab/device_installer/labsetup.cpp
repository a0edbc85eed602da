// labsetup.exe runs whenever the machine or its hardware starts. It registers the COM stand-ins for programs of both
// widths, and replaces the network and storage devices by those that the hardware has now.
#include "lab/device_installer/device_set.h"
#include "lab/machine/control.h"
#include "tkvtapi/notify_object.h"
#include "win32/connection_manager.h"
#include "win32/guid_text.h"
#include "win32/registry_key.h"

#include <devguid.h>

#include <cstdio>

namespace lab {
namespace {

/// The library is named without a folder: each width finds its own on the DLL path.
void registerClass(const CLSID& id, const std::wstring& library)
{
    for (const wchar_t* classes : {L"Software\\Classes\\CLSID\\", L"Software\\Classes\\Wow6432Node\\CLSID\\"}) {
        const RegistryKey key = RegistryKey::create(HKEY_LOCAL_MACHINE, classes + guidToText(id) + L"\\InprocServer32");
        require(key.writeText(nullptr, library) && key.writeText(L"ThreadingModel", L"Both"), "register a class");
    }
}

void removeDevices(const GUID& deviceClass)
{
    const DeviceSet set = openDevices(deviceClass);
    for (SP_DEVINFO_DATA& device : devicesOf(set))
        require(SetupDiRemoveDevice(set.get(), &device), "remove a device");
}

std::wstring versionText(const AdapterDriverVersion& version)
{
    using std::to_wstring;
    return to_wstring(version.major) + L"." + to_wstring(version.minor) + L"." + to_wstring(version.third) + L".0";
}

void writeDriverKey(const DeviceSet& set, SP_DEVINFO_DATA& data, const PciDevice& device)
{
    RegistryKey key;
    key.reset(SetupDiCreateDevRegKeyW(set.get(), &data, DICS_FLAG_GLOBAL, 0, DIREG_DRV, nullptr, nullptr));
    std::wstring componentId = device.hardwareId;
    CharLowerW(componentId.data());
    require(key.writeText(L"ComponentId", componentId), "write a driver key");
    key.writeText(L"DriverVersion", versionText(device.driverVersion));
    if (device.deviceClass == DeviceClass::Network)
        key.writeText(L"NetCfgInstanceId", guidToText(device.guid));
}

void addDevice(const PciDevice& device)
{
    const GUID& deviceClass =
        device.deviceClass == DeviceClass::Network ? GUID_DEVCLASS_NET : GUID_DEVCLASS_SCSIADAPTER;
    const DeviceSet set(SetupDiCreateDeviceInfoList(&deviceClass, nullptr));
    SP_DEVINFO_DATA data = emptyDeviceData();
    // Devices are listed in the order of their ids.
    wchar_t instanceId[std::size(L"PCI\\LAB\\000&0")];
    std::swprintf(instanceId, std::size(instanceId), L"PCI\\LAB\\%03u&%u", device.bus, device.function);
    require(SetupDiCreateDeviceInfoW(set.get(), instanceId, &deviceClass, device.name, nullptr, 0, &data) &&
                SetupDiRegisterDeviceInfo(set.get(), &data, 0, nullptr, nullptr, nullptr),
            "create a device");

    const auto setText = [&](DWORD property, const std::wstring& text) {
        require(SetupDiSetDeviceRegistryPropertyW(set.get(), &data, property,
                                                  reinterpret_cast<const BYTE*>(text.c_str()),
                                                  (text.size() + 1) * sizeof(wchar_t)),
                "describe a device");
    };
    setText(SPDRP_HARDWAREID, std::wstring(device.hardwareId) + L'\0');
    setText(SPDRP_LOCATION_INFORMATION, device.location);
    setText(SPDRP_FRIENDLYNAME, device.name);
    writeDriverKey(set, data, device);
}

} // namespace
} // namespace lab

int main()
try {
    lab::registerClass(CLSID_CRvNotify, L"rvzorv.dll");
    lab::registerClass(CLSID_CNetCfg, L"rvzorv.dll");
    lab::registerClass(CLSID_ConnectionManager, L"netshell.dll");

    lab::removeDevices(GUID_DEVCLASS_NET);
    lab::removeDevices(GUID_DEVCLASS_SCSIADAPTER);
    for (const lab::PciDevice& device : lab::pciDevices())
        lab::addDevice(device);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "labsetup: %s\n", error.what());
    return 1;
}
