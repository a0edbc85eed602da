// A packet is counted in its member's receivesHeld, and while it is indicated in its adapter's
// indicationsOutstanding. A packet with NDIS_STATUS_RESOURCES is only lent: it is back when the indication returns.
#include "rvim5x/datapath/receive.h"

#include "rvim5x/kernel/event_log.h"
#include "rvim5x/lacp/lacp.h"
#include "rvim5x/lacp/lacpdu.h"
#include "rvim5x/miniport/virtual_adapter.h"

namespace {

/// Travels with a packet to the protocols, and tells its return where to go.
struct RvRxInfo {
    RvBind* member;
    NDIS_PACKET* memberPacket; ///< Null when the member has only lent it.
};
static_assert(sizeof(RvRxInfo) <= sizeof(NDIS_PACKET::MiniportReserved));

RvRxInfo& infoInOwn(NDIS_PACKET& own)
{
    return *reinterpret_cast<RvRxInfo*>(own.MiniportReserved);
}

/// The member's team with the packet counted, or null when the member takes no packets.
RvTeam* admit(RvBind& member)
{
    // The first look keeps a flood of packets from holding up a drain that waits for the count.
    if (!member.receiveOpen || !member.team)
        return nullptr;
    ++member.receivesHeld;
    RvTeam* team = member.team;
    if (!team)
        --member.receivesHeld;
    return team;
}

/// An own descriptor over the member's buffers. Without one the admitted packet is dropped.
NDIS_PACKET* wrap(RvTeam& team, NDIS_PACKET& packet, const RvRxInfo& info, UINT headerSize, NDIS_STATUS status)
{
    NDIS_PACKET* own = team.receivePool.rvTeamPacketGet();
    if (!own) {
        rvLog(LogEvent::LowMemory);
        --info.member->receivesHeld;
        return nullptr;
    }
    setBuffers(*own, packet.Private.Head, packet.Private.Tail);
    perPacketInfo(*own, OriginalPacketInfo) = perPacketInfo(packet, OriginalPacketInfo);
    perPacketInfo(*own, Ieee8021QInfo) = perPacketInfo(packet, Ieee8021QInfo);
    own->Private.Flags = NdisGetPacketFlags(&packet);
    NDIS_SET_PACKET_HEADER_SIZE(own, headerSize);
    NDIS_SET_PACKET_STATUS(own, status);
    infoInOwn(*own) = info;
    return own;
}

void rvProtReturnPacket5x(RvRxInfo info)
{
    if (info.memberPacket)
        NdisReturnPackets(&info.memberPacket, 1);
    --info.member->receivesHeld;
}

/// Ends the journey of an admitted packet.
void rvTeamRxReturn(RvTeam& team, NDIS_PACKET& packet)
{
    if (!team.receivePool.owns(packet))
        return rvProtReturnPacket5x(*stackLocation<RvRxInfo>(packet));
    const RvRxInfo info = infoInOwn(packet);
    team.receivePool.rvTeamPacketPut(packet);
    rvProtReturnPacket5x(info);
}

/// A coalesced packet counts the headers of the frames that it was made of.
uint64_t bytesOnTheWire(uint32_t length, uint32_t mtu)
{
    return length <= mtu + sizeof(EthernetHeader) ? length : length + uint64_t{length / mtu} * tcpFrameHeadersSize;
}

/// The adapter of a VLAN, counted for the indication and, unless it is lent, for the packet. Both are needed:
/// the protocols may return the packet while NDIS is still inside the indication.
RvVirt* reserveAdapter(RvTeam& team, uint32_t vlanId, bool lent)
{
    SpinGuard guard(team.lock);
    RvVirt* virt = team.virtuals.forVlan(vlanId);
    if (virt)
        virt->indicationsOutstanding += lent ? 1 : 2;
    return virt;
}

void rvVirtRxIndicate(RvVirt& virt, NDIS_PACKET* packet, FrameClass frameClass)
{
    const uint32_t length = totalLength(*packet);
    virt.received.countFrame(frameClass, length);
    virt.received.bytes.add(bytesOnTheWire(length, virt.team->config.mtu));
    const NDIS_STATUS status = NDIS_GET_PACKET_STATUS(packet);
    if (failed(status) && status != NDIS_STATUS_RESOURCES)
        virt.received.errors.add();

    NdisMIndicateReceivePacket(virt.handle, &packet, 1);
    --virt.indicationsOutstanding;
}

/// False when no adapter takes the packet. A LACPDU goes to its port, and on like any other frame.
bool rvTeamRxDemux(RvTeam& team, RvBind& member, NDIS_PACKET& packet, bool lent)
{
    member.packetsReceived.add();
    const ConstBytes frame = firstBuffer(packet);
    if (frame.size() < sizeof(EthernetHeader))
        return false;

    const FrameClass frameClass = classify(frame);
    if (frameClass == FrameClass::Multicast && member.lacpActive && isLacpdu(frame)) {
        member.lacpdusReceived.add();
        rv8023adProtoRx(member, frame);
    }

    RvVirt* virt = reserveAdapter(team, vlanIdOf(packet), lent);
    if (virt)
        rvVirtRxIndicate(*virt, &packet, frameClass);
    return virt != nullptr;
}

/// The packet is admitted, and carries its RvRxInfo.
void rvTeamRxPackets(RvTeam& team, RvBind& member, NDIS_PACKET& packet, bool lent)
{
    const bool indicated = rvTeamRxDemux(team, member, packet, lent);
    if (lent || !indicated)
        rvTeamRxReturn(team, packet);
}

} // namespace

INT NTAPI rvProtRx5xPkt(NDIS_HANDLE member, NDIS_PACKET* packet)
{
    auto& binding = *static_cast<RvBind*>(member);
    RvTeam* team = admit(binding);
    if (!team)
        return 0;

    const NDIS_STATUS status = NDIS_GET_PACKET_STATUS(packet);
    const bool lent = status == NDIS_STATUS_RESOURCES;
    const RvRxInfo info = {&binding, lent ? nullptr : packet};

    NDIS_PACKET* upward = packet;
    if (auto* location = stackLocation<RvRxInfo>(*packet))
        *location = info;
    else
        upward = wrap(*team, *packet, info, NDIS_GET_PACKET_HEADER_SIZE(packet), status);
    if (!upward)
        return 0;

    rvTeamRxPackets(*team, binding, *upward, lent);
    return lent ? 0 : 1;
}

NDIS_STATUS NTAPI rvProtRx5x(NDIS_HANDLE member, NDIS_HANDLE receiveContext, void*, UINT headerSize, void*, UINT, UINT)
{
    auto& binding = *static_cast<RvBind*>(member);
    // The casts make up for headers that declare both handles as pointers to handles.
    NDIS_PACKET* packet =
        NdisGetReceivedPacket(static_cast<NDIS_HANDLE*>(binding.handle), static_cast<NDIS_HANDLE*>(receiveContext));
    RvTeam* team = packet ? admit(binding) : nullptr;
    NDIS_PACKET* own = team ? wrap(*team, *packet, {&binding, nullptr}, headerSize, NDIS_STATUS_RESOURCES) : nullptr;
    if (!own)
        return NDIS_STATUS_NOT_ACCEPTED;

    rvTeamRxPackets(*team, binding, *own, true);
    return NDIS_STATUS_SUCCESS;
}

void NTAPI rvVirtReturnPacket5x(NDIS_HANDLE virt, NDIS_PACKET* packet)
{
    auto& adapter = *static_cast<RvVirt*>(virt);
    rvTeamRxReturn(*adapter.team, *packet);
    --adapter.indicationsOutstanding;
}
