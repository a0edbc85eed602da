// The records that pass between the API, its callers and the notify object. A saved configuration holds a
// TeamsList byte for byte, so every record without a pointer has one layout in the 32-bit and 64-bit builds.
// The caller allocates a record zero-filled and owns it; nobody keeps a pointer to it.
#pragma once

#include "common/mac_address.h"
#include "common/team_modes.h"

#include <guiddef.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

/// A UTF-16 unit, whatever the width of the compiler's wchar_t.
using WideChar = std::conditional_t<sizeof(wchar_t) == sizeof(char16_t), wchar_t, char16_t>;

inline constexpr uint32_t maxTeams = 16;
inline constexpr uint32_t maxAdapters = 64;
inline constexpr uint32_t maxProperties = 64;
inline constexpr uint32_t maxVlanId = 4094;
inline constexpr size_t maxNameLength = 259;

/// A count, and room for Capacity items. Iterating gives the items in use, and never more than there is room for.
template <typename Item, uint32_t Capacity>
struct CountedList {
    uint32_t count;
    Item items[Capacity];

    uint32_t size() const { return count < Capacity ? count : Capacity; }
    Item* begin() { return items; }
    Item* end() { return items + size(); }
    const Item* begin() const { return items; }
    const Item* end() const { return items + size(); }
};

struct AdapterRecord {
    GUID guid;
    WideChar displayName[80];
    WideChar hardwareId[261];
    WideChar location[261];
    uint32_t ownAdapter;
    uint32_t reserved[2];
    uint32_t connectionUp; ///< This and the next two are set for a reload only.
    uint32_t connectionDown;
    uint32_t connectionDownRepeated;
    uint32_t cna;
    uint32_t partition;
};
static_assert(sizeof(AdapterRecord) == 1252 && offsetof(AdapterRecord, location) == 698 &&
              offsetof(AdapterRecord, ownAdapter) == 1220 && offsetof(AdapterRecord, cna) == 1244);

struct VirtualRecord {
    GUID guid;
    WideChar name[260];
    uint32_t reserved;
    uint32_t tagged;
    uint32_t vlanId;
};
static_assert(sizeof(VirtualRecord) == 548 && offsetof(VirtualRecord, vlanId) == 544);

struct PropertyEntry {
    uint32_t id;
    WideChar keyword[40];
    uint32_t value;
    uint32_t zero;
};
static_assert(sizeof(PropertyEntry) == 92 && offsetof(PropertyEntry, value) == 84);

/// The texts belong to the notify object's library and live as long as it is loaded.
struct PropertyTableEntry {
    uint32_t id;
    const WideChar* keyword;
    const WideChar* displayName;
    uint32_t defaultValue;
    uint32_t minimum;
    uint32_t maximum;
};
static_assert(sizeof(PropertyTableEntry) == (sizeof(void*) == 8 ? 40 : 24));

constexpr bool isInRange(const PropertyTableEntry& property, uint32_t value)
{
    return value >= property.minimum && value <= property.maximum;
}

inline constexpr uint32_t jumboPacketPropertyId = 5;
inline constexpr uint32_t connectionOffloadPropertyId = 9;

using AdaptersList = CountedList<AdapterRecord, maxAdapters>;
using MembersList = CountedList<AdapterRecord, maxTeamMembers>;
using VirtualsList = CountedList<VirtualRecord, maxTeamVirtuals>;
using PropertyList = CountedList<PropertyEntry, maxProperties>;
using PropertyTable = CountedList<PropertyTableEntry, maxProperties>;
static_assert(sizeof(AdaptersList) == 80132 && sizeof(MembersList) == 20036);
static_assert(sizeof(VirtualsList) == 35076 && sizeof(PropertyList) == 5892);
static_assert(sizeof(PropertyTable) == (sizeof(void*) == 8 ? 2568 : 1540));

struct TeamRecord {
    GUID guid;
    TeamType type;
    WideChar name[261];
    uint16_t reserved1;
    FailbackType failback;
    DistributionType distribution;
    LacpMode lacpMode;
    uint32_t failbackDelay; ///< Seconds.
    uint32_t primarySet;
    uint32_t macSet;
    uint32_t reserved2;
    MacAddress mac;
    uint16_t reserved3;
    AdapterRecord primary;
    MembersList members;
    VirtualsList virtuals;
    PropertyList properties;
};
static_assert(sizeof(TeamRecord) == 62836 && offsetof(TeamRecord, failback) == 544 &&
              offsetof(TeamRecord, mac) == 572 && offsetof(TeamRecord, members) == 1832 &&
              offsetof(TeamRecord, virtuals) == 21868 && offsetof(TeamRecord, properties) == 56944);

using TeamsList = CountedList<TeamRecord, maxTeams>;
static_assert(sizeof(TeamsList) == 1005380);

struct CreateTeamRequest {
    WideChar name[261]; ///< Empty: the API names the team.
    TeamType type;
    FailbackType failback;
    DistributionType distribution;
    LacpMode lacpMode;
    uint32_t failbackDelay;
    GUID primary;         ///< All zero: none.
    WideChar macText[64]; ///< Empty: none.
    GUID members[maxTeamMembers];
    uint32_t memberCount;
    PropertyList properties; ///< Empty: the property table's defaults.
};
static_assert(sizeof(CreateTeamRequest) == 6840);

struct ModifyTeamRequest {
    TeamType type;
    LacpMode lacpMode;
    GUID team;
    WideChar name[261]; ///< Empty: the name stays.
    FailbackType failback;
    DistributionType distribution;
    uint32_t failbackDelay;
    GUID primary; ///< All zero: none.
    uint32_t macGiven;
    WideChar macText[64]; ///< Empty, or not given: the static address is cleared.
};
static_assert(sizeof(ModifyTeamRequest) == 708);
