#include "tkvtapi/team_config_file.h"

#include "tkvtapi/adapter_family.h"
#include "tkvtapi/mac_text.h"
#include "tkvtapi/record_lists.h"
#include "tkvtapi/team_rules.h"

using enum tkvt_result_t;

namespace {

template <size_t Size>
bool isTerminated(const WideChar (&text)[Size])
{
    return textOf(text).size() < Size;
}

bool isFlag(uint32_t word)
{
    return word <= 1;
}

bool isSound(const AdapterRecord& adapter)
{
    return isTerminated(adapter.displayName) && isTerminated(adapter.hardwareId) && isTerminated(adapter.location);
}

bool isSound(const VirtualRecord& adapter)
{
    return isTerminated(adapter.name) && isFlag(adapter.tagged) && adapter.vlanId <= maxVlanId;
}

bool isSound(const PropertyEntry& property)
{
    return isTerminated(property.keyword);
}

bool isSound(const TeamRecord& team);

/// The notify object makes no team with a property that its table lacks, or with a value outside the entry's range.
/// Creation refuses no property for being named twice, and neither does this.
bool isAccepted(const PropertyEntry& property, std::span<const PropertyTableEntry> table)
{
    const auto entry = std::ranges::find(table, property.id, &PropertyTableEntry::id);
    return entry != table.end() && isInRange(*entry, property.value);
}

bool hasAcceptedProperties(const TeamRecord& team, std::span<const PropertyTableEntry> table)
{
    return std::ranges::all_of(team.properties,
                               [&](const PropertyEntry& property) { return isAccepted(property, table); });
}

bool canCoexist(const AdapterRecord& one, const AdapterRecord& other)
{
    return one.guid != other.guid;
}

bool canCoexist(const VirtualRecord& one, const VirtualRecord& other)
{
    return checkVirtualsDiffer(one, other) == Success;
}

bool canCoexist(const TeamRecord& one, const TeamRecord& other)
{
    const auto isInOther = [&](const AdapterRecord& member) { return findByGuid(other.members, member.guid); };
    return textOf(one.name) != textOf(other.name) && !findRecord(one.members, isInOther);
}

template <typename Item, uint32_t Capacity>
bool isSound(const CountedList<Item, Capacity>& list)
{
    return list.count <= Capacity && std::ranges::all_of(list, [](const Item& item) { return isSound(item); });
}

template <typename List>
bool allCoexist(const List& list)
{
    for (const auto& item : list) {
        if (!std::all_of(list.begin(), &item, [&](const auto& earlier) { return canCoexist(earlier, item); }))
            return false;
    }
    return true;
}

bool hasSoundSettings(const TeamRecord& team)
{
    const size_t nameLength = textOf(team.name).size();
    return nameLength > 0 && nameLength <= maxNameLength && checkModes(team) == Success &&
           team.failback <= FailbackType::NotApplicable && team.distribution <= DistributionType::NotApplicable &&
           team.failbackDelay <= maxDelaySeconds && isFlag(team.macSet) &&
           (!team.macSet || checkTeamAddress(team.mac) == MacFault::None);
}

bool hasSoundPrimary(const TeamRecord& team)
{
    if (!team.primarySet)
        return true;
    const AdapterRecord* member = findByGuid(team.members, team.primary.guid);
    return isFlag(team.primarySet) && isSound(team.primary) && member && isMakersAdapter(*member);
}

bool isSound(const TeamRecord& team)
{
    return hasSoundSettings(team) && isSound(team.members) && allCoexist(team.members) &&
           std::ranges::any_of(team.members, isMakersAdapter) && hasSoundPrimary(team) && isSound(team.virtuals) &&
           allCoexist(team.virtuals) && isSound(team.properties);
}

} // namespace

bool isRestorable(const TeamsList& teams, std::span<const PropertyTableEntry> propertyTable)
{
    return isSound(teams) && allCoexist(teams) && std::ranges::all_of(teams, [&](const TeamRecord& team) {
               return hasAcceptedProperties(team, propertyTable);
           });
}
