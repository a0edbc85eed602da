#include "tkvtmfc/partition/card_discovery.h"

#include "tkvtmfc/frame/adapter_guid.h"
#include "tkvtmfc/frame/application.h"

#include <devguid.h>
#include <setupapi.h>

#include <algorithm>
#include <cwchar>

namespace {

using DeviceList = UniqueResource<HDEVINFO, SetupDiDestroyDeviceInfoList>;

enum class DeviceClass { Network, Storage };

/// Parts of the hardware ids of a card's functions. They are matched as Windows writes them, in upper case.
constexpr wchar_t networkFunctionId[] = L"VEN_7E2D&DEV_8020";
constexpr const wchar_t* storageFunctionIds[] = {L"VEN_7E2D&DEV_8021", L"VEN_7E2D&DEV_8022"};

struct Device {
    HDEVINFO list;
    SP_DEVINFO_DATA data{.cbSize = sizeof(SP_DEVINFO_DATA), .ClassGuid{}, .DevInst{}, .Reserved{}};

    /// Of a list of texts, the first.
    std::optional<std::wstring> text(DWORD property)
    {
        constexpr DWORD maxLength = 260;
        wchar_t value[maxLength + 1]{};
        if (!SetupDiGetDeviceRegistryPropertyW(list, &data, property, nullptr, reinterpret_cast<BYTE*>(value),
                                               maxLength * sizeof(wchar_t), nullptr))
            return std::nullopt;
        return value;
    }
};

bool isCardFunction(Device& device, DeviceClass deviceClass)
{
    const std::wstring hardwareId = device.text(SPDRP_HARDWAREID).value_or(L"");
    const auto names = [&](const wchar_t* part) { return hardwareId.find(part) != std::wstring::npos; };
    if (deviceClass == DeviceClass::Network)
        return names(networkFunctionId);
    return std::ranges::any_of(storageFunctionIds, names);
}

/// What does not parse stays 0.
PciLocation parseLocation(const std::wstring& text)
{
    PciLocation location;
    std::swscanf(text.c_str(), L"PCI bus %u, device %u, function %u", &location.bus, &location.device,
                 &location.function);
    return location;
}

NparFunction& functionAt(std::vector<NparCard>& cards, const PciLocation& location)
{
    const auto found = std::ranges::find_if(
        cards, [&](const NparCard& card) { return card.bus == location.bus && card.device == location.device; });
    NparCard& card = found != cards.end() ? *found : cards.emplace_back(location.bus, location.device);
    return card.functions[location.function];
}

std::wstring nameOf(Device& device)
{
    const std::optional<std::wstring> friendlyName = device.text(SPDRP_FRIENDLYNAME);
    return friendlyName ? *friendlyName : device.text(SPDRP_DEVICEDESC).value_or(L"");
}

/// False when the device's driver key does not open.
bool identifyAdapter(Device& device, NparFunction& function)
{
    const std::optional<GUID> guid = GetAdapterGuid(device.list, &device.data);
    if (!guid)
        return false;
    function.guid = *guid;
    function.enabled = *guid != GUID{} && isEnabled(g_TheApp.GetConnectionStatus(*guid));
    return true;
}

/// False ends the scan of the device's class.
bool addDevice(Device& device, DeviceClass deviceClass, std::vector<NparCard>& cards)
{
    if (!isCardFunction(device, deviceClass))
        return true;
    const std::optional<std::wstring> locationText = device.text(SPDRP_LOCATION_INFORMATION);
    const PciLocation location = parseLocation(locationText.value_or(L""));
    if (!locationText || location.function >= maxPciFunctions)
        return true;

    NparFunction& function = functionAt(cards, location);
    function.description = nameOf(device);
    if (deviceClass == DeviceClass::Storage)
        function.description += L" #" + std::to_wstring(function.number);
    else if (!identifyAdapter(device, function))
        return false;
    function.installed = true;
    return true;
}

bool GetTkDeviceInfo(DeviceClass deviceClass, std::vector<NparCard>& cards)
{
    const GUID& classGuid = deviceClass == DeviceClass::Network ? GUID_DEVCLASS_NET : GUID_DEVCLASS_SCSIADAPTER;
    HDEVINFO opened = SetupDiGetClassDevsW(&classGuid, nullptr, nullptr, DIGCF_PRESENT);
    if (opened == INVALID_HANDLE_VALUE)
        return false;
    const DeviceList list(opened);

    for (DWORD index = 0;; ++index) {
        Device device{list.get()};
        const bool goOn = SetupDiEnumDeviceInfo(list.get(), index, &device.data)
                              ? addDevice(device, deviceClass, cards)
                              : GetLastError() != ERROR_NO_MORE_ITEMS;
        if (!goOn)
            return true;
    }
}

void MarkMissingFunctions(NparCard& card)
{
    for (NparFunction& function : card.functions) {
        if (!function.installed)
            function.description = L"Not Installed";
    }
}

} // namespace

std::optional<std::vector<NparCard>> discoverCards()
{
    std::vector<NparCard> cards;
    if (!GetTkDeviceInfo(DeviceClass::Network, cards) || !GetTkDeviceInfo(DeviceClass::Storage, cards))
        return std::nullopt;
    std::ranges::for_each(cards, MarkMissingFunctions);
    return cards;
}
