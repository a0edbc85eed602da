// A virtual adapter: one VLAN of a team, or its untagged traffic, as the protocols above see it.
//
// Packets, indications and requests hold no reference on it. They are counted, and Halt waits for the counts.
#pragma once

#include "rvim5x/datapath/packet.h"
#include "rvim5x/team/team.h"

/// Failed: its Initialize failed, or was cancelled before it began.
enum class VirtState { Created, Initialising, Initialised, Halting, Failed };

/// One direction of an adapter's traffic.
struct TrafficCounters {
    struct PerClass {
        Statistic<uint64_t> bytes;
        Statistic<uint64_t> frames;
    };

    PerClass directed;
    PerClass multicast;
    PerClass broadcast;
    Statistic<uint64_t> bytes;
    Statistic<uint64_t> errors;

    uint64_t frames() const { return directed.frames + multicast.frames + broadcast.frames; }

    void countFrame(FrameClass frameClass, uint32_t length)
    {
        if (frameClass == FrameClass::None)
            return;
        PerClass& counters = frameClass == FrameClass::Directed    ? directed
                             : frameClass == FrameClass::Multicast ? multicast
                                                                   : broadcast;
        counters.bytes.add(length);
        counters.frames.add();
    }
};

inline constexpr uint32_t untaggedVlan = 0;

struct RvVirt {
    uint32_t magic = recordMagic;
    /// One for the team's list, one from Initialize until Halt, and passing ones.
    std::atomic<uint32_t> references = 1;

    // Fixed before NDIS knows the adapter.
    Ref<RvTeam> team;
    /// A serial number. An address might be used again while NDIS still knows it as that of a cancelled adapter.
    NDIS_HANDLE deviceContext = nullptr;
    OwnedText instanceName;
    TraceName traceName;
    bool isFirst = false; ///< Only the team's first adapter offers RSS.

    // Fixed by Initialize.
    NDIS_HANDLE handle = nullptr;
    /// None for a tagged adapter without a valid id, which receives nothing and tags nothing.
    std::optional<uint32_t> vlan;

    // These change under the team's lock.
    std::atomic<VirtState> state = VirtState::Created;
    std::atomic<bool> running = false; ///< Sends pass, and the link is reported.
    Ipv4AddressList ipv4Addresses;

    // The OID worker's.
    uint32_t packetFilter = 0;
    MulticastList multicast;

    // These belong to whoever has the turn to report the team's link.
    std::optional<TeamLink> indicatedLink;
    bool statusCompleteOwed = false;

    std::atomic<uint32_t> requestsOutstanding = 0;
    std::atomic<uint32_t> sendsOutstanding = 0;
    TrafficCounters sent;
    /// Packets with the protocols, and indications in progress. Raised only under the team's lock.
    std::atomic<uint32_t> indicationsOutstanding = 0;
    TrafficCounters received;
};

void addReference(RvVirt& virt);
void dropReference(RvVirt& virt);

/// Opens the adapter for sends, and tells it the team's link. PASSIVE_LEVEL.
void rvVirtRestart(RvVirt& virt);

// For the caller that has the turn to report the team's link. Up to DISPATCH_LEVEL, no lock held.

/// Indicates only what has changed.
void rvVirtStatus(RvVirt& virt, const TeamLink& link);
void rvVirtStatusComplete(RvVirt& virt);
