#include "tkvtmfc/partition/node_texts.h"

#include "tkvtmfc/frame/texts.h"

namespace {

/// A function without a device goes by the name that Windows would give to one without a driver.
std::wstring nameOf(const NparFunction& function)
{
    if (!function.installed) {
        if (isNetwork(function.personality))
            return L"Ethernet Controller";
        if (function.personality == Personality::Fcoe)
            return L"Fibre Channel Controller";
        if (function.personality == Personality::Iscsi)
            return L"Network Controller";
    }
    return function.description.empty() ? L"Unknown" : function.description;
}

const wchar_t* nameOf(PciFunctionType type)
{
    if (type == PciFunctionType::Nic)
        return L"NIC";
    return type == PciFunctionType::Fcoe ? L"FCoE" : L"iSCSI";
}

} // namespace

std::wstring portLabel(const NparCard& card, uint32_t port)
{
    return formatText(L"Phy. Port %d (PCI Bus %d Device %d)", card.function(port, FunctionRole::FirstNic).port,
                      card.bus, card.device);
}

std::wstring functionLabel(const NparFunction& function)
{
    return formatText(L"Function %d : %ls", function.number, nameOf(function).c_str());
}

std::vector<std::wstring> functionDetails(const NparCard& card, const PciFunctionEntry& entry)
{
    std::vector rows{formatText(L"Location : PCI Bus %d Device %d", card.bus, card.device),
                     formatText(L"Function Id : %d", entry.function)};
    if (entry.type == PciFunctionType::None)
        return rows;

    rows.push_back(formatText(L"Function Type : %ls", nameOf(entry.type)));
    rows.push_back(formatText(L"Port Number : %d", entry.port));
    if (entry.type == PciFunctionType::Nic) {
        rows.push_back(formatText(L"Min Bandwidth : %d %%", entry.minBandwidth));
        rows.push_back(formatText(L"Max Bandwidth : %d %%", entry.maxBandwidth));
    }
    const MacAddress& mac = entry.address;
    rows.push_back(
        formatText(L"MAC Address : %02x-%02x-%02x-%02x-%02x-%02x", mac[0], mac[1], mac[2], mac[3], mac[4], mac[5]));
    return rows;
}
