#include "tests/driver/rig/stack.h"

#include "common/vendor_oids.h"

#include <ndis.h>

using lab::bytesOf;
using lab::Request;

namespace {

template <typename Record>
Record recordAt(const Bytes& bytes, size_t offset = 0)
{
    Record record;
    std::memcpy(&record, &bytes.at(offset), sizeof record);
    return record;
}

lab::NdisPacket* newPacket(const Bytes& frame, lab::VlanTag tag = {}, const lab::PacketShape& shape = {})
{
    NDIS_PACKET& packet = lab::Packet::handOver(std::make_unique<lab::Packet>(frame, tag, shape));
    // This space is the sender's, so it may well hold what the driver marks its own packets with.
    constexpr uint32_t driverMagic = 0xBABECAFE;
    std::memcpy(&packet.ProtocolReserved, &driverMagic, sizeof driverMagic);
    return &packet;
}

} // namespace

Bytes commandRecord(Command command, const Bytes& payload)
{
    constexpr uint32_t unanswered = 0x55555555;
    return bytesOf(CommandHeader{command, 0, 0, 0, unanswered, 0, commandSignature, uint32_t(payload.size())}) +
           payload;
}

Bytes ipAddressList(const std::vector<uint32_t>& addresses)
{
    constexpr uint16_t addressLength = 16;
    const Bytes tcpIp = bytesOf<uint16_t>(NDIS_PROTOCOL_ID_TCP_IP);
    Bytes list = bytesOf<uint32_t>(addresses.size()) + tcpIp;
    for (const uint32_t address : addresses)
        list = list + bytesOf(addressLength) + tcpIp + resized(words({0}) + bigEndian(address, 4), addressLength);
    return list;
}

void Stack::send(const Bytes& frame, lab::VlanTag tag, const lab::PacketShape& shape)
{
    if (adapter.isRunning())
        sendPackets({newPacket(frame, tag, shape)});
}

void Stack::sendTogether(const std::vector<Bytes>& frames)
{
    std::vector<lab::NdisPacket*> packets;
    packets.reserve(frames.size());
    for (const Bytes& frame : frames)
        packets.push_back(newPacket(frame));
    sendPackets(packets);
}

void Stack::sendPackets(std::vector<lab::NdisPacket*> packets)
{
    const lab::Gate::Pass pass(adapter.gate());
    adapter.send(packets);
}

void Stack::returnPackets()
{
    for (lab::NdisPacket* packet : std::exchange(m_kept, {}))
        adapter.returnPacket(*packet);
}

Answer Stack::query(uint32_t oid, Bytes buffer)
{
    buffer.shrink_to_fit(); // So that ASan sees the first byte too many.
    Request request{Request::Kind::Query, oid, buffer};
    const lab::Status status = adapter.request(request);
    return {status, request.bytesDone, request.bytesNeeded, buffer};
}

Answer Stack::set(uint32_t oid, Bytes buffer)
{
    buffer.shrink_to_fit();
    Request request{Request::Kind::Set, oid, buffer};
    const lab::Status status = adapter.request(request);
    return {status, request.bytesDone, request.bytesNeeded};
}

uint64_t Stack::number(uint32_t oid)
{
    const Answer answer = query(oid, Bytes(sizeof(uint64_t)));
    return answer.status == NDIS_STATUS_SUCCESS ? recordAt<uint64_t>(answer.buffer) : UINT64_MAX;
}

MacAddress Stack::address()
{
    return recordAt<MacAddress>(query(OID_802_3_CURRENT_ADDRESS, Bytes(sizeof(MacAddress))).buffer);
}

bool Stack::isConnected()
{
    return number(OID_GEN_MEDIA_CONNECT_STATUS) == NdisMediaStateConnected;
}

Answer Stack::setFilter(uint32_t filter)
{
    return set(OID_GEN_CURRENT_PACKET_FILTER, bytesOf(filter));
}

Answer Stack::setMulticastList(const std::vector<MacAddress>& list)
{
    Bytes bytes;
    for (const MacAddress& address : list)
        bytes = bytes + bytesOf(address);
    return set(OID_802_3_MULTICAST_LIST, bytes);
}

Answer Stack::setIpAddresses(const std::vector<uint32_t>& addresses)
{
    return set(OID_GEN_NETWORK_LAYER_ADDRESSES, ipAddressList(addresses));
}

TeamInfoReply Stack::teamInfo()
{
    const Bytes record = commandRecord(Command::TeamInfo, Bytes(sizeof(TeamInfoReply)));
    return recordAt<TeamInfoReply>(query(VendorOid::Command, record).buffer, sizeof(CommandHeader));
}

MemberBindInfo Stack::memberInfo(const lab::Text& guid)
{
    MemberBindInfo wanted = {};
    guid.copy(wanted.guidName, guid.size());
    const Bytes record = commandRecord(Command::MemberInfo, bytesOf(wanted));
    return recordAt<MemberBindInfo>(query(VendorOid::Command, record).buffer, sizeof(CommandHeader));
}

void Stack::started()
{
    ++starts;
    if (onStart)
        onStart();
    else
        setFilter(usualFilter);
}

bool Stack::receive(lab::NdisPacket& packet)
{
    if (onIndication)
        onIndication();
    m_received.push_back(lab::frameOf(packet));
    lastPacketStatus = NDIS_GET_PACKET_STATUS(&packet);
    const bool keeps = keepsPackets && lastPacketStatus != NDIS_STATUS_RESOURCES;
    if (keeps)
        m_kept.push_back(&packet);
    return keeps;
}

void Stack::sendComplete(lab::NdisPacket& packet, lab::Status status)
{
    m_completions.push_back(status);
    lastCompletedTag = lab::tagOf(packet);
    lastLargeSendBytes = uintptr_t(NDIS_PER_PACKET_INFO_FROM_PACKET(&packet, TcpLargeSendPacketInfo));
    delete &lab::Packet::of(packet);
}

void Stack::status(lab::Status status)
{
    if (onIndication)
        onIndication();
    m_statuses.push_back(status);
}
