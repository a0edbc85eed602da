#include "rvim5x/team/team_create.h"

#include "rvim5x/kernel/event_log.h"
#include "rvim5x/lacp/lacp.h"
#include "rvim5x/protocol/member_request.h"
#include "rvim5x/team/compatibility.h"
#include "rvim5x/team/distribution.h"
#include "rvim5x/team/member_sync.h"
#include "rvim5x/team/team_join.h"
#include "rvim5x/team/team_remove.h"
#include "rvim5x/team/team_start.h"
#include "rvim5x/team/team_status.h"

namespace {

RvTeam* findTeam(Text name)
{
    RvTeam* team = firstTeam();
    while (team && team->name.text() != name)
        team = team->next;
    return team;
}

uint32_t checksumBits(const RvTeamConfig& config, uint32_t direction)
{
    return (config.tcpChecksum & direction ? ChecksumBit::Tcp : 0) |
           (config.udpChecksum & direction ? ChecksumBit::Udp : 0) |
           (config.ipChecksum & direction ? ChecksumBit::Ip : 0);
}

OffloadSet configuredOffload(const RvTeamConfig& config)
{
    OffloadSet offload = {};
    offload.checksum.ipv4Transmit = checksumBits(config, ChecksumDirection::Transmit);
    offload.checksum.ipv4Receive = checksumBits(config, ChecksumDirection::Receive);
    if (config.largeSend) {
        offload.largeSend.maxSize = config.largeSendMaxSize;
        offload.largeSend.minSegments = config.largeSendMinSegments;
        offload.largeSend.tcpOptions = 1;
    }
    return offload;
}

RssCapabilities configuredRss(const RvTeamConfig& config)
{
    constexpr uint32_t interruptMessages = 8;
    constexpr uint32_t flags =
        RssBit::CanSignalMessages | RssBit::CanClassifyAtInterrupt | RssBit::CanHashTcpIpv4 | RssBit::Toeplitz;
    return config.rss ? RssCapabilities{rssCapabilitiesHeader, flags, interruptMessages, config.receiveQueues}
                      : RssCapabilities{};
}

void takeIdentity(RvTeam& team, RvBind& first)
{
    team.firstMemberParams = first.params;
    team.link = {!first.disconnected, first.params.linkSpeed};
    team.permanentAddress = first.permanentAddress;
    team.address = team.config.networkAddress.value_or(currentAddressOf(first));
    team.offload = configuredOffload(team.config);
    team.rss = configuredRss(team.config);
    rvTeamRssCapsDump(team);

    if (team.config.type == TeamType::Dynamic8023ad) {
        team.driverMulticast.append(slowProtocolsAddress);
        team.settings.common.multicast = team.driverMulticast;
        team.settings.forcedFilter = team.settings.common.packetFilter = NDIS_PACKET_TYPE_MULTICAST;
    }
}

/// Passes the status on. A failure is logged as the refusal of that OID.
NDIS_STATUS checkRequest(NDIS_STATUS status, NDIS_OID oid, RvBind& first, JoinStatus refusal)
{
    if (failed(status)) {
        first.joinStatus = refusal;
        rvLogJoinFailedOnProperty(oid, status);
    }
    return status;
}

NDIS_STATUS startLacp(RvTeam& team, RvBind& first)
{
    NDIS_STATUS status = checkRequest(setPacketFilter(first, team.settings.common.packetFilter),
                                      OID_GEN_CURRENT_PACKET_FILTER, first, JoinStatus::PacketFilterMismatch);
    if (failed(status))
        return status;
    status = checkRequest(setMulticastList(first, team.settings.common.multicast), OID_802_3_MULTICAST_LIST, first,
                          JoinStatus::MulticastMismatch);
    if (failed(status))
        return status;

    team.lacp = rv8023adTeamAdd(team.address, team.config.lacpMode);
    if (!team.lacp) {
        first.joinStatus = JoinStatus::LowResources;
        return NDIS_STATUS_RESOURCES;
    }
    return addLacpPort(team, first, first.permanentAddress);
}

NDIS_STATUS rvTeamInit(RvTeam& team, RvBind& first)
{
    takeIdentity(team, first);
    NDIS_STATUS status = rvTeamBindCompatible(team, first);
    if (failed(status))
        return status;

    MutexGuard settings(team.settingsLock);
    enterTeam(team, first);
    status = checkRequest(rvTeamBindOffloadSet(team, first), OID_TCP_TASK_OFFLOAD, first, JoinStatus::OffloadMismatch);

    // Without a configured address the team's is the one that this member has already.
    if (!failed(status) && team.config.networkAddress)
        status = checkRequest(giveTeamAddress(team, first), VendorOid::AdoptTeamAddress, first,
                              JoinStatus::TeamAddressRefused);
    if (!failed(status) && team.config.type == TeamType::Dynamic8023ad)
        status = startLacp(team, first);
    return status;
}

NDIS_STATUS setUpTeam(RvTeam& team, RvBind& first)
{
    team.traceName.assign(team.name.text());
    team.oids.initialize(team);
    if (const NDIS_STATUS status = rvTeamPacketPoolInit(team); failed(status))
        return status;
    if (const NDIS_STATUS status = rvTeamRegistry(team.name.text(), team.config); failed(status)) {
        first.joinStatus = JoinStatus::RegistryError;
        return status;
    }
    if (const NDIS_STATUS status = rvTeamInit(team, first); failed(status))
        return status;

    team.lifecycle = TeamLifecycle::Initialised;
    distributeIfSwitchIndependent(team, first);
    rvTeamPublish(team);

    const NDIS_STATUS status = rvTeamStart(team);
    if (failed(status) && status != NDIS_STATUS_RESOURCES)
        rvLog(LogEvent::JoinFailedOnRegistry);
    return status;
}

NDIS_STATUS rvTeamCreate(RvBind& first)
{
    Owned<RvTeam> record = allocate<RvTeam>();
    if (!record || !record->name.assign(first.teamGuid.text())) {
        first.joinStatus = JoinStatus::LowResources;
        rvLog(LogEvent::JoinFailedOnMemory);
        return NDIS_STATUS_RESOURCES;
    }

    // From here on the team is counted, and ends through rvTeamDestroy.
    RvTeam& team = *record.release();
    const NDIS_STATUS status = setUpTeam(team, first);
    if (failed(status)) {
        team.lifecycle = TeamLifecycle::Failed;
        rvTeamDestroy(team);
        if (status == NDIS_STATUS_RESOURCES)
            rvLog(LogEvent::JoinFailedOnMemory);
    }
    return status;
}

} // namespace

NDIS_STATUS rvTeamNewBind(RvBind& binding)
{
    RvTeam* existing = findTeam(binding.teamGuid.text());
    const NDIS_STATUS status = existing ? rvTeamJoin(*existing, binding) : rvTeamCreate(binding);
    if (failed(status)) {
        RV_TRACE(Error, RVDBG_TEAM, "%s could not join: %#x", binding.traceName.text(), status);
        return status;
    }

    RvTeam& team = *binding.team;
    RV_TRACE(Information, RVDBG_TEAM, "%s joined %s", binding.traceName.text(), team.traceName.text());
    rvTeamStatus(team, StatusComplete::Now);
    return status;
}
