// A binding: one adapter below the driver, and a member once it has joined a team.
//
// The data path holds no reference on a binding. It counts itself in sendsPending or receivesHeld and only then
// looks at `team`; whoever takes the member out of its team clears `team` and only then waits for both counts.
// So a counted packet can rely on the binding, its NDIS handle and `heldTeam`.
#pragma once

#include "common/team_status.h"
#include "rvim5x/datapath/frames.h"
#include "rvim5x/kernel/ref.h"
#include "rvim5x/kernel/statistic.h"
#include "rvim5x/kernel/status.h"
#include "rvim5x/kernel/trace.h"
#include "rvim5x/kernel/waiting.h"
#include "rvim5x/oid/formats.h"

#include <atomic>

struct Rv8023adPort;
struct RvTeam;

void addReference(RvTeam& team);
void dropReference(RvTeam& team);

/// What the adapter reported when it was bound. What it did not answer is 0.
struct RvBindParams {
    uint32_t medium;
    uint32_t maxFrameSize;
    uint64_t linkSpeed; ///< In units of 100 bit/s.
    uint32_t lookahead;
    uint32_t packetFilter;
    uint32_t multicastListSize;
    uint32_t macOptions;
    OffloadSet offload;
    RssCapabilities rss;
};

/// The gratuitous ARP requests that tell the network where a team's address has moved.
struct ArpAnnouncement {
    ArpFrame frame;
    ArpFrame frameInFlight; ///< A failover may prepare the next frame while the adapter still reads this one.
    uint32_t retries;
    bool sending;
};

struct RvBind {
    uint32_t magic = recordMagic;
    std::atomic<uint32_t> references = 1;
    RvBind* next = nullptr; ///< Guarded by the binding-list lock.

    // Fixed before the binding is listed.
    NDIS_HANDLE handle = nullptr;
    NDIS_HANDLE bufferPool = nullptr;
    OwnedText deviceName;
    Text guidName; ///< The end of deviceName, from its "{".
    TraceName traceName;
    OwnedText teamGuid;
    bool directBind = false; ///< The adapter can adopt the team's address.
    MacAddress permanentAddress = {};
    RvBindParams params = {};

    Completion opened;
    Completion closed;

    std::atomic<Membership> membership = Membership::Allocated;
    std::atomic<NdisState> ndisState = NdisState::Stopped;
    std::atomic<bool> transmitOpen = false;
    std::atomic<bool> receiveOpen = false;
    std::atomic<bool> disconnected = false;
    std::atomic<bool> linkDropped = false; ///< Set by every disconnect, for the 802.3ad tick to find and clear.

    // Written by the reconfiguration worker.
    std::atomic<NDIS_STATUS> joinResult = NDIS_STATUS_SUCCESS;
    std::atomic<JoinStatus> joinStatus = JoinStatus::Operational;
    std::atomic<RvTeam*> team = nullptr; ///< Changes under the team's lock and the binding's.
    Ref<RvTeam> heldTeam;                ///< The team, until the member's last packet in it has come back.
    std::atomic<Rv8023adPort*> lacpPort = nullptr;
    std::atomic<bool> lacpActive = false; ///< Received LACPDUs go to the port.

    SpinLock lock; ///< Guards this group.
    MacAddress currentAddress = {};
    bool linkIndicated = false;
    uint32_t holdDownTicks = 0; ///< What is left of the link-up hold-down, in ticks of the bind timer.
    ArpAnnouncement arp = {};

    std::atomic<uint32_t> sendsPending = 0;
    std::atomic<uint32_t> receivesHeld = 0;
    Statistic<uint64_t> packetsSent;
    Statistic<uint64_t> packetsReceived;
    Statistic<uint32_t> lacpdusReceived;
};

void addReference(RvBind& binding);
/// The last release unlinks and frees the binding. Up to DISPATCH_LEVEL, no lock held.
void dropReference(RvBind& binding);

/// The one definition that failover, team status and 802.3ad share.
bool isUp(const RvBind& member);

/// Null while the binding is in no team. Up to DISPATCH_LEVEL.
Ref<RvTeam> teamOf(RvBind& binding);

MacAddress currentAddressOf(RvBind& binding);
void setCurrentAddress(RvBind& binding, const MacAddress& address);

/// Waits for the packets of a binding that has left its team, and lets go of that team. PASSIVE_LEVEL.
void rvProtBindDrain(RvBind& binding);

void rvProtBindPublish(RvBind& binding);

/// The listed binding after `previous`, or the first. The reference keeps it on the list for the next step.
Ref<RvBind> nextBinding(const RvBind* previous);

/// Visits the bindings in the order in which they were bound, with no lock held.
template <typename Visit>
void forEachBinding(Visit visit)
{
    for (Ref<RvBind> binding = nextBinding(nullptr); binding; binding = nextBinding(binding.get()))
        visit(*binding);
}
