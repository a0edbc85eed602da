// A packet is counted in its adapter's sendsOutstanding and in its member's sendsPending until it has been
// completed. Lowering either count is the last that the path does with that record.
#include "rvim5x/datapath/send.h"

#include "rvim5x/datapath/flow_hash.h"
#include "rvim5x/kernel/event_log.h"
#include "rvim5x/lacp/lacp.h"
#include "rvim5x/miniport/virtual_adapter.h"
#include "rvim5x/protocol/bind_timer.h"

namespace {

// Completion

void completeUpward(RvVirt& virt, NDIS_PACKET& packet, NDIS_STATUS status)
{
    NDIS_SET_PACKET_STATUS(&packet, status);
    NdisMSendComplete(virt.handle, &packet, status);
    --virt.sendsOutstanding;
}

void rvTeamSendComplete(RvVirt& virt, NDIS_PACKET& packet, NDIS_STATUS status)
{
    const uint32_t length = totalLength(packet);
    virt.sent.countFrame(classify(firstBuffer(packet)), length);
    virt.sent.bytes.add(length);
    if (failed(status))
        virt.sent.errors.add();

    setVlanId(packet, 0);
    completeUpward(virt, packet, status);
}

void rvProtArpTxComplete(RvBind& member, PacketPool& pool, NDIS_PACKET& own)
{
    const FrameKind kind = reservedOf(own).tx.kind;
    NdisFreeBuffer(own.Private.Head);
    pool.rvTeamPacketPut(own);
    if (kind == FrameKind::Lacpdu)
        rv8023adTxComplete(member);
    else
        announcementSent(member);
}

void completeCopy(PacketPool& pool, NDIS_PACKET& own, NDIS_STATUS status)
{
    NDIS_PACKET& upper = *reservedOf(own).carried;
    RvVirt& sender = *reservedOf(own).tx.sender;
    // For a large send this is where TCP learns how many bytes have gone.
    NdisIMCopySendCompletePerPacketInfo(&upper, &own);
    pool.rvTeamPacketPut(own);
    rvTeamSendComplete(sender, upper, status);
}

// Handing a packet to a member

/// A leaving member still sends the LACPDU that takes it out of the switch's aggregate.
bool maySend(const RvBind& member, FrameKind kind)
{
    return member.transmitOpen && (member.membership == Membership::Member || kind == FrameKind::Lacpdu);
}

/// The packet carries its RvTxInfo, and is counted in the member's sendsPending.
void rvProtTx5x(RvBind& member, NDIS_PACKET* packet, FrameKind kind)
{
    member.packetsSent.add();
    if (maySend(member, kind))
        NdisSendPackets(member.handle, &packet, 1);
    else
        rvProtSendComplete5x(&member, packet, NDIS_STATUS_SUCCESS);
}

NDIS_PACKET_OOB_DATA& outOfBand(NDIS_PACKET& packet)
{
    return *NDIS_OOB_DATA_FROM_PACKET(&packet);
}

void copyUpperPacket(NDIS_PACKET& own, NDIS_PACKET& upper)
{
    setBuffers(own, upper.Private.Head, upper.Private.Tail);
    outOfBand(own) = outOfBand(upper);
    NdisIMCopySendPerPacketInfo(&own, &upper);
    own.Private.Flags = NdisGetPacketFlags(&upper) | NDIS_FLAGS_DONT_LOOPBACK;

    void* mediaInfo;
    UINT mediaInfoSize;
    NDIS_GET_PACKET_MEDIA_SPECIFIC_INFO(&upper, &mediaInfo, &mediaInfoSize);
    if (mediaInfo || mediaInfoSize)
        NDIS_SET_PACKET_MEDIA_SPECIFIC_INFO(&own, mediaInfo, mediaInfoSize);
}

/// Nothing of the descriptor's last packet may stick to the frame, least of all its VLAN.
void describeOwnFrame(NDIS_PACKET& own, NDIS_BUFFER* buffer)
{
    setBuffers(own, buffer, buffer);
    outOfBand(own) = {};
    for (const auto kind :
         {TcpIpChecksumPacketInfo, IpSecPacketInfo, TcpLargeSendPacketInfo, Ieee8021QInfo, PacketCancelId})
        perPacketInfo(own, kind) = nullptr;
    own.Private.Flags = NDIS_FLAGS_DONT_LOOPBACK;
}

void sendOwn(RvBind& member, NDIS_PACKET& own, NDIS_PACKET* carried, const RvTxInfo& info)
{
    reservedOf(own).carried = carried;
    reservedOf(own).tx = info;
    rvProtTx5x(member, &own, info.kind);
}

/// The packet goes down itself where its stack has room, and else in an own descriptor.
void rvTeamTxBind(RvBind& member, RvVirt& virt, NDIS_PACKET& packet)
{
    const RvTxInfo info = {FrameKind::Upper, &virt};
    if (auto* location = stackLocation<RvTxInfo>(packet)) {
        *location = info;
        rvProtTx5x(member, &packet, info.kind);
    } else if (NDIS_PACKET* own = virt.team->sendPool.rvTeamPacketGet()) {
        copyUpperPacket(*own, packet);
        sendOwn(member, *own, &packet, info);
    } else {
        rvTeamSendComplete(virt, packet, NDIS_STATUS_RESOURCES);
        --member.sendsPending;
    }
}

bool sendOwnFrame(RvBind& member, PacketPool& pool, Bytes frame, FrameKind kind)
{
    NDIS_STATUS status;
    NDIS_BUFFER* buffer = nullptr;
    NdisAllocateBuffer(&status, &buffer, member.bufferPool, frame.data(), frame.size());
    if (failed(status)) {
        rvLog(LogEvent::LowMemory);
        return false;
    }
    NDIS_PACKET* own = pool.rvTeamPacketGet();
    if (!own) {
        NdisFreeBuffer(buffer);
        return false;
    }
    describeOwnFrame(*own, buffer);
    sendOwn(member, *own, nullptr, {kind, nullptr});
    return true;
}

// Choosing the member

/// False when the packet claims another VLAN than its adapter's.
bool markVlan(const RvVirt& virt, NDIS_PACKET& packet)
{
    const uint32_t vlanId = virt.vlan.value_or(untaggedVlan);
    if (vlanId == untaggedVlan)
        return true;
    if (const uint32_t claimed = vlanIdOf(packet); claimed != untaggedVlan && claimed != vlanId)
        return false;
    setVlanId(packet, vlanId);
    return true;
}

bool spreadsTraffic(const RvTeamConfig& config)
{
    return config.type == TeamType::SwitchIndependent ||
           (config.type == TeamType::Dynamic8023ad && config.distribution != DistributionType::None);
}

uint32_t spreadingHash(const RvTeamConfig& config, NDIS_PACKET& packet)
{
    const uint32_t flow = config.distribution == DistributionType::AutoSelect ? rvTeamFlowHash(packet) : 0;
    return flow != 0 ? flow : destinationHash(packet);
}

/// The hash's remainder by the member count, without a division where the count allows.
size_t memberIndex(uint32_t hash, size_t count)
{
    const bool powerOfTwo = (count & (count - 1)) == 0;
    return powerOfTwo ? hash & (count - 1) : hash % count;
}

struct Choice {
    RvBind* member; ///< With the packet counted in its sendsPending; null when the team has nobody to send.
    bool isActive;
};

Choice chooseMember(RvTeam& team, NDIS_PACKET& packet)
{
    const bool spread = spreadsTraffic(team.config);
    const uint32_t hash = spread ? spreadingHash(team.config, packet) : 0;

    SpinGuard guard(team.lock);
    RvBind* member = team.activeMember;
    if (const RvTeamLag* lag = team.activeLag; spread && lag && !lag->members.empty())
        member = lag->members[memberIndex(hash, lag->members.size())];
    if (member)
        ++member->sendsPending;
    return {member, member == team.activeMember};
}

/// The switch must see the team's address on the active member's port only.
void rewriteSource(NDIS_PACKET& packet, const MacAddress& source)
{
    if (const Bytes frame = firstBuffer(packet); frame.size() >= sizeof(EthernetHeader))
        reinterpret_cast<EthernetHeader*>(frame.data())->source = source;
}

/// False when the packet is refused.
bool rvTeamTx(RvVirt& virt, NDIS_PACKET& packet)
{
    if (!markVlan(virt, packet))
        return false;
    RvTeam& team = *virt.team;
    const auto [member, isActive] = chooseMember(team, packet);
    if (!member)
        return false;

    if (!isActive && team.config.type == TeamType::SwitchIndependent)
        rewriteSource(packet, member->permanentAddress);
    rvTeamTxBind(*member, virt, packet);
    return true;
}

void rvVirtSendPacket(RvVirt& virt, NDIS_PACKET& packet)
{
    if (!virt.running || !rvTeamTx(virt, packet))
        completeUpward(virt, packet, NDIS_STATUS_FAILURE);
}

} // namespace

void NTAPI rvVirtSendPackets5x(NDIS_HANDLE virt, NDIS_PACKET** packets, UINT count)
{
    auto& sender = *static_cast<RvVirt*>(virt);
    const DispatchGuard dispatch;
    sender.sendsOutstanding += count;
    for (NDIS_PACKET* packet : std::span(packets, count))
        rvVirtSendPacket(sender, *packet);
}

void NTAPI rvProtSendComplete5x(NDIS_HANDLE member, NDIS_PACKET* packet, NDIS_STATUS status)
{
    if (!packet)
        return;
    auto& binding = *static_cast<RvBind*>(member);
    PacketPool& pool = binding.heldTeam->sendPool;

    if (!pool.owns(*packet))
        rvTeamSendComplete(*stackLocation<RvTxInfo>(*packet)->sender, *packet, status);
    else if (reservedOf(*packet).carried)
        completeCopy(pool, *packet, status);
    else
        rvProtArpTxComplete(binding, pool, *packet);
    --binding.sendsPending;
}

bool rvProtPrivTx(RvBind& member, Bytes frame, FrameKind kind)
{
    ++member.sendsPending;
    RvTeam* team = member.team;
    if (team && sendOwnFrame(member, team->sendPool, frame, kind))
        return true;
    --member.sendsPending;
    return false;
}
