#include "rvim5x/team/member_sync.h"

#include "rvim5x/kernel/event_log.h"
#include "rvim5x/protocol/member_request.h"

namespace {

bool sharesAddress(TeamType type)
{
    return type == TeamType::Failsafe || type == TeamType::Dynamic8023ad || type == TeamType::SwitchIndependent;
}

void restoreOwnAddress(RvBind& member)
{
    uint32_t guard = releaseAddressGuard;
    if (member.directBind && failed(queryMember(member, VendorOid::ReleaseTeamAddress, guard)))
        return;
    MacAddress address = currentAddressOf(member);
    queryMember(member, OID_802_3_CURRENT_ADDRESS, address);
    setCurrentAddress(member, address);
}

} // namespace

NDIS_STATUS rvTeamBindSync(const RvTeam& team, const CommonSettings& settings, RvBind& member, NDIS_OID& failedOid)
{
    NDIS_STATUS status = NDIS_STATUS_SUCCESS;
    const auto refused = [&](NDIS_OID oid, NDIS_STATUS answer) {
        status = answer;
        if (failed(answer))
            failedOid = oid;
        return failed(answer);
    };

    if (refused(OID_GEN_CURRENT_PACKET_FILTER, setPacketFilter(member, settings.packetFilter)))
        return status;
    if (!settings.multicast.empty() && refused(OID_802_3_MULTICAST_LIST, setMulticastList(member, settings.multicast)))
        return status;
    if (refused(noOid, rvTeamBindOffloadSet(team, member))) {
        rvLogJoinFailedOnProperty(OID_TCP_TASK_OFFLOAD, status);
        return status;
    }
    constexpr NDIS_OID rssOid = OID_GEN_RECEIVE_SCALE_PARAMETERS;
    if (settings.rss && refused(rssOid, setOnMember(member, rssOid, bytesOf(*settings.rss))))
        return status;
    if (refused(VendorOid::AdoptTeamAddress, giveTeamAddress(team, member)))
        return status;

    // Again, in case the change of address has reset the adapter's receive filter.
    refused(OID_GEN_CURRENT_PACKET_FILTER, setPacketFilter(member, settings.packetFilter));
    return status;
}

void rvTeamBindUndoSync(const CommonSettings& settings, RvBind& member)
{
    setPacketFilter(member, 0);
    if (!settings.multicast.empty())
        setMulticastList(member, {});
    restoreOwnAddress(member);
}

void rvTeamBindDesync(RvBind& member)
{
    if (!failed(setPacketFilter(member, 0)))
        restoreOwnAddress(member);
}

NDIS_STATUS rvTeamBindOffloadSet(const RvTeam& team, RvBind& member)
{
    TaskList tasks = makeTaskList(team.offload, team.config.largeSend);
    return setOnMember(member, OID_TCP_TASK_OFFLOAD, tasks.bytes());
}

NDIS_STATUS giveTeamAddress(const RvTeam& team, RvBind& member)
{
    if (!member.directBind || !sharesAddress(team.config.type))
        return NDIS_STATUS_SUCCESS;
    const NDIS_STATUS status = setOnMember(member, VendorOid::AdoptTeamAddress, bytesOf(team.address));
    if (!failed(status))
        setCurrentAddress(member, team.address);
    return status;
}
