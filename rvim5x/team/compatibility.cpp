#include "rvim5x/team/compatibility.h"

#include "rvim5x/kernel/event_log.h"

namespace {

bool includes(uint32_t offered, uint32_t needed)
{
    return (offered & needed) == needed;
}

bool checksumsMatch(const ChecksumOffload& team, const ChecksumOffload& member)
{
    return includes(member.ipv4Transmit, team.ipv4Transmit) && includes(member.ipv4Receive, team.ipv4Receive) &&
           includes(member.ipv6Transmit, team.ipv6Transmit) && includes(member.ipv6Receive, team.ipv6Receive);
}

/// The limits are compared even when the team does not use large send, and are then 0.
bool largeSendMatches(const LargeSendOffload& team, const LargeSendOffload& member)
{
    return team.maxSize <= member.maxSize && team.minSegments >= member.minSegments &&
           (team.tcpOptions != 1 || member.tcpOptions == 1) && (team.ipOptions != 1 || member.ipOptions == 1);
}

bool rvTeamOffloadHwCapsMatch5x(const OffloadSet& team, const OffloadSet& member)
{
    return checksumsMatch(team.checksum, member.checksum) && largeSendMatches(team.largeSend, member.largeSend);
}

NDIS_STATUS refuse(RvBind& member, JoinStatus reason, LogEvent event)
{
    member.joinStatus = reason;
    rvLog(event);
    rvLogJoinFailedOnProperty(noOid, NDIS_STATUS_FAILURE);
    return NDIS_STATUS_FAILURE;
}

} // namespace

NDIS_STATUS rvTeamBindCompatible(const RvTeam& team, RvBind& member)
{
    const RvBindParams& params = member.params;
    if (params.maxFrameSize != team.config.mtu)
        return refuse(member, JoinStatus::MtuMismatch, LogEvent::MtuMismatch);
    if (params.lookahead < team.firstMemberParams.lookahead)
        rvLog(LogEvent::LookaheadMismatch);
    if (!includes(params.macOptions, requiredMacOptions))
        return refuse(member, JoinStatus::MacOptionsMismatch, LogEvent::MacOptionsMismatch);
    if (!includes(params.macOptions, NDIS_MAC_OPTION_8021P_PRIORITY))
        rvLogAbout(LogEvent::NoVlanSupport, member.deviceName);
    if (params.multicastListSize < maxMulticastAddresses)
        return refuse(member, JoinStatus::MulticastMismatch, LogEvent::MulticastMismatch);
    if (!rvTeamOffloadHwCapsMatch5x(team.offload, params.offload))
        return refuse(member, JoinStatus::OffloadMismatch, LogEvent::OffloadMismatch);
    if (params.rss.receiveQueues < team.rss.receiveQueues)
        return refuse(member, JoinStatus::RssMismatch, LogEvent::RssMismatch);
    return NDIS_STATUS_SUCCESS;
}
