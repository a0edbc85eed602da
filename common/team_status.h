// What the teaming driver answers to Command::TeamInfo and Command::MemberInfo.
// Fields named "untouched" keep whatever the caller sent. Speeds are in units of 100 bit/s.
#pragma once

#include "common/mac_address.h"
#include "common/team_modes.h"

#include <array>
#include <cstddef>
#include <cstdint>

enum class JoinStatus : uint32_t {
    Operational = 0,
    Failed = 1,
    LowResources = 2,
    RegistryError = 3,
    MtuMismatch = 4,
    MacOptionsMismatch = 5,
    PacketFilterMismatch = 6,
    MulticastMismatch = 7,
    OffloadMismatch = 8,
    RssMismatch = 9,
    ToeMismatch = 10,
    SyncFailed = 11,
    TeamAddressRefused = 12,
    LacpPortRefused = 13,
    AdapterFailed = 14,
};

/// A binding goes Allocated, Open, Member, Leaving, Open, Unbinding, Gone, Closing, Closed.
enum class Membership : int32_t { Allocated, Member, Leaving, Open, Unbinding, Gone, Closing, Closed };

enum class NdisState : uint32_t { Stopped = 0, Draining = 1, Running = 4 };
enum class TeamLifecycle : uint32_t { Creating = 0, Initialised = 1, Failed = 3 };

/// The bits of an IEEE 802.3ad actor or partner state.
namespace LacpState {
inline constexpr uint8_t Activity = 0x01;
inline constexpr uint8_t ShortTimeout = 0x02;
inline constexpr uint8_t Aggregation = 0x04;
inline constexpr uint8_t Synchronization = 0x08;
inline constexpr uint8_t Collecting = 0x10;
inline constexpr uint8_t Distributing = 0x20;
inline constexpr uint8_t Defaulted = 0x40;
inline constexpr uint8_t Expired = 0x80;
} // namespace LacpState

struct LacpPortInfo {
    uint8_t portEnabled;
    uint8_t lacpEnabled;
    uint8_t actorAdminState;
    uint8_t actorOperState;
    uint16_t actorPort;
    uint16_t actorPortPriority;
    uint16_t actorAdminKey;
    uint16_t actorOperKey;
    uint32_t reserved;
    MacAddress address;
    uint8_t partnerAdminState;
    uint8_t partnerOperState;
    uint16_t partnerPort;
    uint16_t partnerPortPriority;
    uint16_t partnerAdminKey;
    uint16_t partnerOperKey;
    MacAddress partnerSystem;
    uint8_t untouched[2];
};
static_assert(sizeof(LacpPortInfo) == 40 && offsetof(LacpPortInfo, partnerPort) == 24);

struct MemberBindInfo {
    uint32_t bindingIndex; ///< Written only inside a TeamInfoReply.
    NdisState ndisState;
    Membership membership;
    uint32_t status; ///< The NDIS status of the last join attempt.
    uint32_t isDirect;
    uint32_t isTxOpen;
    uint32_t isRxOpen;
    uint32_t lacpActive;
    uint32_t lacpdusReceived;
    uint32_t sendsPending;
    uint32_t receivesHeld;
    uint32_t oidCount; ///< Always 0.
    uint32_t linkUp;
    uint8_t untouched1[12];
    uint64_t linkSpeed;
    uint64_t packetsSent;
    uint64_t packetsReceived;
    std::array<uint64_t, 3> reserved;
    MacAddress currentAddress;
    MacAddress permanentAddress;
    LacpPortInfo lacp; ///< Untouched when the member has no LACP port.
    uint8_t untouched2[4];
    JoinStatus joinStatus;
    char16_t guidName[258]; ///< "{...}"; in Command::MemberInfo the caller names the member here.
};
static_assert(sizeof(MemberBindInfo) == 688 && offsetof(MemberBindInfo, linkSpeed) == 64 &&
              offsetof(MemberBindInfo, lacp) == 124 && offsetof(MemberBindInfo, guidName) == 172);

struct DistributionInfo {
    uint32_t aggregatorId;
    uint32_t memberCount;
    uint32_t actorPorts[maxTeamMembers];
    uint32_t partnerPorts[maxTeamMembers];
};
static_assert(sizeof(DistributionInfo) == 136);

inline constexpr uint32_t maxDistributionEntries = 16;

struct TeamInfoReply {
    TeamLifecycle lifecycle;
    uint32_t virtualCount;
    uint32_t memberCount;
    uint32_t distributionCount;
    std::array<uint32_t, 2> reserved1;
    uint32_t forcedPacketFilter;
    uint32_t packetFilter;
    uint32_t reserved2;
    uint32_t multicastCount;
    uint32_t linkUp;
    uint32_t preferredPrimaryIndex;
    uint32_t activeMemberIndex;
    uint8_t untouched1[4];
    uint64_t linkSpeed;
    uint64_t maxLinkSpeed;
    std::array<uint64_t, 3> reserved3;
    MacAddress currentAddress;
    MacAddress permanentAddress;
    uint8_t untouched2[4];
    MemberBindInfo members[maxTeamMembers];
    DistributionInfo distributions[maxDistributionEntries];
};
static_assert(sizeof(TeamInfoReply) == 13296 && offsetof(TeamInfoReply, linkSpeed) == 56 &&
              offsetof(TeamInfoReply, members) == 112 && offsetof(TeamInfoReply, distributions) == 11120);
