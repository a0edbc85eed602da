#include "rvim5x/oid/private_commands.h"

#include "rvim5x/lacp/lacp.h"

namespace {

void rvNicInfoFill(RvBind& binding, MemberBindInfo& info)
{
    info.ndisState = binding.ndisState;
    info.membership = binding.membership;
    info.status = binding.joinResult;
    info.isDirect = binding.directBind;
    info.isTxOpen = binding.transmitOpen;
    info.isRxOpen = binding.receiveOpen;
    info.lacpActive = binding.lacpActive;
    info.lacpdusReceived = binding.lacpdusReceived;
    info.sendsPending = binding.sendsPending;
    info.receivesHeld = binding.receivesHeld;
    info.oidCount = 0;
    info.linkUp = !binding.disconnected;
    info.linkSpeed = binding.params.linkSpeed;
    info.packetsSent = binding.packetsSent;
    info.packetsReceived = binding.packetsReceived;
    info.reserved = {};
    info.currentAddress = currentAddressOf(binding);
    info.permanentAddress = binding.permanentAddress;
    rv8023adPortInfo(binding, info.lacp);
    info.joinStatus = binding.joinStatus;
    *std::copy(binding.guidName.begin(), binding.guidName.end(), info.guidName) = u'\0';
}

void describeState(RvTeam& team, TeamInfoReply& reply)
{
    SpinGuard guard(team.lock);
    reply.virtualCount = team.virtuals.size();
    reply.linkUp = team.link.connected;
    reply.linkSpeed = team.link.speed;
    for (uint32_t slot = 0; slot < team.members.size(); ++slot) {
        if (team.members[slot] == team.preferredPrimary)
            reply.preferredPrimaryIndex = slot;
        if (team.members[slot] == team.activeMember)
            reply.activeMemberIndex = slot;
    }
}

RvTeamLag snapshot(RvTeam& team, const RvTeamLag& lag)
{
    SpinGuard guard(team.lock);
    return lag;
}

void describeLag(const RvTeamLag& lag, DistributionInfo& info)
{
    info.aggregatorId = lag.aggregatorId;
    info.memberCount = lag.members.size();
    for (uint32_t index = 0; index < lag.members.size(); ++index) {
        LacpPortInfo port;
        if (rv8023adPortInfo(*lag.members[index], port)) {
            info.actorPorts[index] = port.actorPort;
            info.partnerPorts[index] = port.partnerPort;
        }
    }
}

/// The entries in use, without the gaps that aggregators leave when they empty.
void describeDistribution(RvTeam& team, TeamInfoReply& reply)
{
    reply.distributionCount = 0;
    for (const RvTeamLag& entry : team.lags) {
        if (const RvTeamLag lag = snapshot(team, entry); !lag.members.empty())
            describeLag(lag, reply.distributions[reply.distributionCount++]);
    }
}

bool describeTeam(RvTeam& team, TeamInfoReply& reply)
{
    reply.lifecycle = team.lifecycle;
    reply.memberCount = team.members.size();
    reply.reserved1 = {};
    reply.forcedPacketFilter = team.settings.forcedFilter;
    reply.packetFilter = team.settings.common.packetFilter;
    reply.reserved2 = 0;
    reply.multicastCount = team.settings.common.multicast.size();
    reply.maxLinkSpeed = team.firstMemberParams.linkSpeed;
    reply.reserved3 = {};
    reply.currentAddress = team.address;
    reply.permanentAddress = team.permanentAddress;
    describeState(team, reply);

    for (uint32_t slot = 0; slot < team.members.size(); ++slot) {
        reply.members[slot].bindingIndex = slot;
        rvNicInfoFill(*team.members[slot], reply.members[slot]);
    }
    describeDistribution(team, reply);
    return true;
}

/// Looks among all bindings, since one whose join has failed is in no team.
bool describeMember(RvTeam&, MemberBindInfo& info)
{
    const Text wanted(info.guidName, std::size(info.guidName));
    for (Ref<RvBind> binding = nextBinding(nullptr); binding; binding = nextBinding(binding.get())) {
        if (wanted.starts_with(binding->guidName)) {
            rvNicInfoFill(*binding, info);
            return true;
        }
    }
    return false;
}

void setCommandStatus(Bytes record, uint32_t status)
{
    copyBytes(record.subspan(offsetof(CommandHeader, status)), bytesOf(status));
}

/// Works on a copy of the payload: the caller's need not be aligned, and a user's thread may be changing it.
template <typename Payload>
NDIS_STATUS runCommand(RvTeam& team, Bytes record, uint32_t payloadLength, bool (*describe)(RvTeam&, Payload&))
{
    setCommandStatus(record, commandFailed);
    if (payloadLength < sizeof(Payload) || !holdsRange(record, sizeof(CommandHeader), payloadLength))
        return NDIS_STATUS_FAILURE;

    Payload& copy = std::get<Payload>(team.commandPayloads);
    const Bytes payload = record.subspan(sizeof(CommandHeader));
    copyBytes(bytesOf(copy), payload);
    if (describe(team, copy)) {
        copyBytes(payload, bytesOf(copy));
        setCommandStatus(record, commandSucceeded);
    }
    return NDIS_STATUS_SUCCESS;
}

} // namespace

NDIS_STATUS rvTeamNicOid(RvTeam& team, Bytes record)
{
    const CommandHeader header = *readAt<CommandHeader>(record);
    if (header.signature != commandSignature)
        return NDIS_STATUS_FAILURE;

    switch (header.command) {
    case Command::TeamInfo:
        return runCommand(team, record, header.payloadLength, describeTeam);
    case Command::MemberInfo:
        return runCommand(team, record, header.payloadLength, describeMember);
    default:
        return NDIS_STATUS_NOT_ACCEPTED;
    }
}
