// A team: its members below, its virtual adapters above, and what they share.
#pragma once

#include "rvim5x/datapath/packet_pool.h"
#include "rvim5x/miniport/virtual_adapters.h"
#include "rvim5x/oid/oid_queue.h"
#include "rvim5x/protocol/binding.h"
#include "rvim5x/team/team_config.h"

#include <tuple>

struct Rv8023adTeam;

using MemberList = BoundedList<RvBind*, maxTeamMembers>;

/// A distribution entry: members over which the send path may spread traffic. An empty entry is free.
struct RvTeamLag {
    uint32_t aggregatorId;
    MemberList members;
};

struct TeamLink {
    bool connected;
    uint64_t speed; ///< In units of 100 bit/s.

    bool operator==(const TeamLink&) const = default;
};

/// The virtual adapters' settings merged, as every member is given them.
struct CommonSettings {
    uint32_t version; ///< Changes whenever the rest may have.
    uint32_t packetFilter;
    MulticastList multicast;
    std::optional<RssSettings> rss;
};

struct TeamSettings {
    CommonSettings common;
    uint32_t forcedFilter; ///< The packet filter bits that the driver needs itself.
    RssSettings requestedRss;
};

/// What a member's MAC options must include, and what the team offers on top of that.
inline constexpr uint32_t requiredMacOptions =
    NDIS_MAC_OPTION_COPY_LOOKAHEAD_DATA | NDIS_MAC_OPTION_TRANSFERS_NOT_PEND | NDIS_MAC_OPTION_NO_LOOPBACK;
inline constexpr uint32_t teamMacOptions =
    requiredMacOptions | NDIS_MAC_OPTION_8021P_PRIORITY | NDIS_MAC_OPTION_8021Q_VLAN;

struct RvTeam {
    uint32_t magic = recordMagic;
    /// One for the team's existence, one for each member and virtual adapter, and passing ones.
    std::atomic<uint32_t> references = 1;
    RvTeam* next = nullptr; ///< Guarded by the team-list lock.
    std::atomic<TeamLifecycle> lifecycle = TeamLifecycle::Creating;

    // Fixed before the first member enters.
    OwnedText name; ///< The members' "TeamGuid", and the name of the team's key.
    TraceName traceName;
    RvTeamConfig config = {};
    RvBindParams firstMemberParams = {};
    MacAddress address = {};
    MacAddress permanentAddress = {};
    OffloadSet offload = {};
    RssCapabilities rss = {};      ///< Zero unless the configuration has RSS on.
    MulticastList driverMulticast; ///< The groups that the driver listens to itself.

    Rv8023adTeam* lacp = nullptr; ///< The reconfiguration worker's.

    /// Held by whoever pushes the team's settings to its members, answers an OID, or changes `members` or
    /// `preferredPrimary`. So a joining member misses no setting, and no member leaves under a request.
    Mutex settingsLock;
    TeamSettings settings = {};
    /// Where a private command's answer is put together: it is too large for the stack.
    std::tuple<TeamInfoReply, MemberBindInfo> commandPayloads;

    SpinLock lock; ///< Guards this group. The first two can be read without it under settingsLock, or by the
                   ///< reconfiguration worker.
    MemberList members;
    RvBind* preferredPrimary = nullptr; ///< A member, from the first one's entry until the teardown.
    RvBind* activeMember = nullptr;     ///< Likewise.
    const RvTeamLag* activeLag = nullptr;
    RvTeamLag lags[maxDistributionEntries] = {};
    TeamLink link = {};
    bool noMemberUp = false; ///< As the last failover pass found it, so that an outage is logged once.
    struct {
        bool running;  ///< One caller at a time tells the virtual adapters, so they never see an older link last.
        bool again;    ///< The link may have changed under that caller.
        bool complete; ///< A status-complete indication is to follow.
    } report = {};
    VirtualAdapters virtuals;

    OidQueue oids;
    PacketPool sendPool;
    PacketPool receivePool;
};

void rvTeamRssCapsDump(const RvTeam& team);

// The team list. Only the reconfiguration worker changes it, and so walks it without a lock.

RvTeam* firstTeam();
void rvTeamPublish(RvTeam& team);
/// Does nothing when the team is not listed.
void rvTeamUnpublish(RvTeam& team);

/// The virtual adapter behind a device context, or null when its team has dropped it meanwhile.
Ref<RvVirt> findVirtualAdapter(const void* deviceContext);
