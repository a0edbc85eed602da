// A team's registry key. The driver reads it once, when it creates the team; only "UpperBindings" is read again.
#pragma once

#include "common/mac_address.h"
#include "common/team_modes.h"
#include "rvim5x/kernel/config_key.h"

/// The values of a checksum keyword.
namespace ChecksumDirection {
inline constexpr uint32_t Transmit = 1;
inline constexpr uint32_t Receive = 2;
} // namespace ChecksumDirection

struct RvTeamConfig {
    TeamType type; ///< Never Static8023ad, which is run as a passive dynamic team. None when the value is missing.
    DistributionType distribution;
    bool failsBack; ///< Both kinds of failback go to the preferred primary, whether configured or chosen.
    LacpMode lacpMode;
    uint32_t failbackDelay; ///< Seconds.
    uint32_t linkUpDelay;   ///< Seconds.
    OwnedText primaryGuid;  ///< Empty when there is none.
    std::optional<MacAddress> networkAddress;

    uint32_t mtu;
    bool largeSend;
    uint32_t largeSendMaxSize;
    uint32_t largeSendMinSegments;
    uint32_t ipChecksum;
    uint32_t udpChecksum;
    uint32_t tcpChecksum;
    bool connectionOffload; ///< On a failsafe team only, which then never fails back.
    bool rss;
    uint32_t receiveQueues;

    /// How long a member whose link has come up is left unused.
    uint32_t holdDownSeconds() const { return linkUpDelay != 0 ? linkUpDelay : failbackDelay; }
};

/// A team's key, with the keys above it. PASSIVE_LEVEL.
class TeamKey {
public:
    NDIS_STATUS open(Text teamName);
    const ConfigKey& values() const { return m_team; }

private:
    ConfigKey m_parameters;
    ConfigKey m_teams;
    ConfigKey m_team;
};

/// Fills a zeroed configuration, and logs what is wrong with the key. PASSIVE_LEVEL.
NDIS_STATUS rvTeamRegistry(Text teamName, RvTeamConfig& config);
