#include "tkvtmfc/team_dialogs/input_rules.h"

#include "tkvtapi/eligibility.h"
#include "tkvtmfc/frame/texts.h"

#include <algorithm>
#include <cwchar>

std::optional<uint32_t> leadingNumber(const std::wstring& text)
{
    if (text.empty())
        return std::nullopt;
    return static_cast<uint32_t>(std::wcstol(text.c_str(), nullptr, 10));
}

const wchar_t* delayRefusal(std::optional<uint32_t> seconds)
{
    return seconds && *seconds <= maxDelaySeconds ? nullptr : L"Please enter failback delay in range (0 to 299).";
}

const wchar_t* vlanIdRefusal(std::optional<uint32_t> id, bool tagged)
{
    if (!id)
        return L"Please enter a valid vlan id.";
    if (!tagged)
        return *id == 0 ? nullptr : L"A non-zero VLAN Id is not allowed for an untagged adapter ";
    if (*id > maxVlanId)
        return L"Invalid VLAN Id. VLAN Id must be less than 4094.";
    return *id == 0 ? L"VLAN Id 0 is not allowed for a tagged adapter " : nullptr;
}

std::wstring macRefusal(const ParsedMac& mac)
{
    switch (mac.fault) {
    case MacFault::WrongLength:
        return L"Incorrect format. MAC Address must have XX-XX-XX-XX-XX-XX format";
    case MacFault::BadDigit:
        return formatText(L"Invalid hexadecimal digit '%lc' at position %d", mac.badDigit, mac.badPosition);
    case MacFault::Broadcast:
        return L"Cannot assign broadcast address";
    case MacFault::Zero:
        return L"Invalid MAC Address";
    case MacFault::Multicast:
        return L"Cannot assign multicast address";
    case MacFault::None:
        break;
    }
    return {};
}

const wchar_t* aggregationRefusal(const AdapterRecord& adapter)
{
    if (adapter.cna)
        return L"LACP team type is not supported for CNA.";
    return adapter.partition ? L"LACP team type is not supported for NIC partitions" : nullptr;
}

const wchar_t* CheckAdapterEligible(const AdapterRecord& adapter, TeamType type)
{
    if (hasOutdatedDriver(adapter))
        return L"Teaming is not supported for this adapter.";
    return is8023ad(type) ? aggregationRefusal(adapter) : nullptr;
}

const wchar_t* removalRefusal(const TeamRecord& team, const AdapterRecord& member)
{
    if (isEligible(member) && std::ranges::count_if(team.members, isEligible) == 1)
        return L"Team with no Tarvik adapters is not allowed.";
    if (team.primarySet && team.primary.guid == member.guid)
        return L"Removal of the current primary adapter is not permissible.";
    return nullptr;
}

bool isUnsupportedOffload(TeamType type, uint32_t propertyId, uint32_t value)
{
    return propertyId == connectionOffloadPropertyId && value == 1 && type != TeamType::Failsafe;
}
