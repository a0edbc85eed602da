#include "lab/netcfg/property_table.h"

#include "win32/fixed_text.h"

#include <algorithm>

namespace lab {
namespace {

// id, keyword, display name, default, minimum, maximum
constexpr PropertyTableEntry table[] = {
    {0, L"*LsoV1IPv4", L"Large Send Offload V1 (IPv4)", 1, 0, 1},
    {5, L"*JumboPacket", L"Jumbo Packet", 1514, 142, 9614},
    {6, L"*IPChecksumOffloadIPv4", L"IP Checksum Offload (IPv4)", 3, 0, 3},
    {7, L"*UDPChecksumOffloadIPv4", L"UDP Checksum Offload (IPv4)", 3, 0, 3},
    {8, L"*TCPChecksumOffloadIPv4", L"TCP Checksum Offload (IPv4)", 3, 0, 3},
    {9, L"*TCPConnectionOffloadIPv4", L"TCP Connection Offload (IPv4)", 0, 0, 1},
    {10, L"*LsoV2IPv4", L"Large Send Offload V2 (IPv4)", 1, 0, 1},
    {11, L"*LsoV2IPv6", L"Large Send Offload V2 (IPv6)", 1, 0, 1},
    {12, L"*UDPChecksumOffloadIPv6", L"UDP Checksum Offload (IPv6)", 3, 0, 3},
    {13, L"*TCPChecksumOffloadIPv6", L"TCP Checksum Offload (IPv6)", 3, 0, 3},
    {26, L"LRO", L"Large Receive Offload", 0, 0, 1},
    {34, L"*RSS", L"Receive Side Scaling", 0, 0, 1},
};

} // namespace

std::span<const PropertyTableEntry> propertyTable()
{
    return table;
}

PropertyList defaultProperties()
{
    PropertyList properties{};
    for (const PropertyTableEntry& entry : table) {
        PropertyEntry& property = properties.items[properties.count++];
        property.id = entry.id;
        copyText(property.keyword, entry.keyword);
        property.value = entry.defaultValue;
    }
    return properties;
}

bool updateProperties(PropertyList& properties, const PropertyList& changes)
{
    PropertyList updated = properties;
    for (const PropertyEntry& change : changes) {
        const auto* entry = std::ranges::find(table, change.id, &PropertyTableEntry::id);
        if (entry == std::end(table) || !isInRange(*entry, change.value))
            return false;
        updated.items[entry - table].value = change.value;
    }
    properties = updated;
    return true;
}

} // namespace lab
