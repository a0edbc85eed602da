// Fuzzes the check of a saved configuration. Random bytes would never get far into a list of a million, so the input
// is a series of edits to a sound list. Whatever the check accepts is then walked the way a trusting reader would.

#include "tkvtapi/team_config_file.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <span>
#include <string>

namespace {

// Unlike assert it also works in builds with NDEBUG, and the fuzzer records the abort as a crash.
void require(bool condition)
{
    if (!condition)
        std::abort();
}

// The numbers are the default, the minimum and the maximum. The check and the walk use this same
// table, so they judge values by the same limits.
constexpr PropertyTableEntry propertyTable[] = {
    {0, u"*LsoV1IPv4", u"Large Send Offload V1 (IPv4)", 1, 0, 1},
    {jumboPacketPropertyId, u"*JumboPacket", u"Jumbo Packet", 1514, 142, 9614},
};

/// Every place is filled, so that a raised count is not refused for the first thing it brings in.
std::unique_ptr<TeamsList> soundList()
{
    auto teams = std::make_unique<TeamsList>();
    uint32_t serial = 0;
    for (TeamRecord& team : teams->items) {
        team.type = TeamType::Failsafe;
        // One character is the whole name, ended by the zeros of the fresh list. The same counter
        // numbers the members, so no name or GUID repeats.
        team.name[0] = ++serial;
        for (AdapterRecord& member : team.members.items) {
            member.guid.Data1 = ++serial;
            member.ownAdapter = true;
        }
        // Adapter 0 is the one untagged adapter and has VLAN 0; adapter 5 is tagged with VLAN 5.
        // Names start at character 1, since character 0 would give an empty name.
        for (uint32_t id = 0; id < maxTeamVirtuals; ++id)
            team.virtuals.items[id] = {{}, {static_cast<WideChar>(id + 1)}, 0, id != 0, id};
        for (uint32_t index = 0; index < maxProperties; ++index) {
            const PropertyTableEntry& entry = propertyTable[index % std::size(propertyTable)];
            team.properties.items[index] = {entry.id, {}, entry.defaultValue, 0};
        }
        team.primary = team.members.items[0];
        team.primarySet = true;
        team.members.count = team.virtuals.count = team.properties.count = 2;
    }
    teams->count = 2;
    // If the starting list were refused, nearly every input would be too, and the walk would
    // hardly run.
    require(isRestorable(*teams, propertyTable));
    return teams;
}

/// The items in use at first, the next one and the last.
template <typename List>
auto& anyItem(List& list, FuzzedDataProvider& input)
{
    return list.items[input.PickValueInArray<size_t>({0, 1, 2, std::size(list.items) - 1})];
}

template <typename Field>
std::span<std::byte> bytesOf(Field& field)
{
    return std::as_writable_bytes(std::span(&field, 1));
}

/// Every field that a restore reads.
auto anyFields(TeamsList& teams, FuzzedDataProvider& input)
{
    TeamRecord& team = anyItem(teams, input);
    // The primary is a record of the same kind as the members, so copying can make it match
    // another member or none.
    AdapterRecord& member = input.ConsumeBool() ? team.primary : anyItem(team.members, input);
    VirtualRecord& vlan = anyItem(team.virtuals, input);
    PropertyEntry& property = anyItem(team.properties, input);
    const auto all = [](auto&... fields) { return std::array{bytesOf(fields)...}; };
    // The order is the same on every call. edit relies on it to find the same field, with the same
    // size, in another record.
    return all(teams.count, team.type, team.name, team.failback, team.distribution, team.lacpMode, team.failbackDelay,
               team.primarySet, team.macSet, team.mac, team.members.count, team.virtuals.count, team.properties.count,
               member.guid, member.displayName, member.hardwareId, member.location, member.ownAdapter, vlan.name,
               vlan.tagged, vlan.vlanId, property.id, property.keyword, property.value);
}

/// Gives a field the value that it has in another record, or fills its beginning with one byte.
void edit(TeamsList& teams, FuzzedDataProvider& input)
{
    const auto fields = anyFields(teams, input);
    const size_t which = input.ConsumeIntegralInRange<size_t>(0, fields.size() - 1);
    const std::span<std::byte> field = fields[which];
    if (input.ConsumeBool()) {
        // Both picks may fall on the same record, so source and target can be the same bytes,
        // which memcpy does not allow.
        std::memmove(field.data(), anyFields(teams, input)[which].data(), field.size());
        return;
    }
    // At least one byte is always filled: in a field of 4 bytes, sparing 3 changes just the first.
    const size_t spared = input.ConsumeIntegralInRange<size_t>(0, field.size() - 1);
    std::memset(field.data(), input.ConsumeIntegral<uint8_t>(), field.size() - spared);
}

template <size_t Size>
std::u16string trustedText(const WideChar (&field)[Size])
{
    // Reads up to the terminator wherever it is, as a trusting reader does. A field without one
    // runs past its end, which the length check then catches if nothing else has.
    std::u16string text = field;
    require(text.size() < Size);
    return text;
}

template <typename Item, uint32_t Capacity>
std::span<const Item> trustedItems(const CountedList<Item, Capacity>& list)
{
    // Comes before the span, which would otherwise reach beyond the array.
    require(list.count <= Capacity);
    return {list.items, list.count};
}

void walk(const TeamRecord& team)
{
    require(isValidTeamType(team.type) && team.failbackDelay <= maxDelaySeconds && team.members.count > 0);
    for (const AdapterRecord& member : trustedItems(team.members)) {
        trustedText(member.displayName);
        trustedText(member.hardwareId);
        trustedText(member.location);
    }
    for (const PropertyEntry& property : trustedItems(team.properties)) {
        trustedText(property.keyword);
        // Properties may repeat, unlike names and VLANs, so only their number and value are
        // checked.
        const auto* entry = std::ranges::find(propertyTable, property.id, &PropertyTableEntry::id);
        require(entry != std::end(propertyTable) && property.value >= entry->minimum &&
                property.value <= entry->maximum);
    }

    std::set<std::u16string> names;
    std::set<uint32_t> ids;
    int untagged = 0;
    for (const VirtualRecord& adapter : trustedItems(team.virtuals)) {
        require(names.insert(trustedText(adapter.name)).second && ids.insert(adapter.vlanId).second);
        // Only an untagged adapter reaches the counter, and the second one makes it 2 and fails.
        require(adapter.vlanId <= maxVlanId && (adapter.tagged || ++untagged == 1));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const auto sound = soundList();
    // Kept between calls and overwritten with the sound list each time, so a result depends on its
    // own input alone.
    static const auto teams = std::make_unique<TeamsList>();
    *teams = *sound;
    // Each edit uses up some input. One that runs out of bytes gets the lowest values for the
    // rest, so the loop ends.
    for (FuzzedDataProvider input(data, size); input.remaining_bytes() > 0;)
        edit(*teams, input);
    if (!isRestorable(*teams, propertyTable))
        return 0;

    std::set<std::u16string> names;
    for (const TeamRecord& team : trustedItems(*teams)) {
        require(names.insert(trustedText(team.name)).second);
        walk(team);
    }
    return 0;
}
