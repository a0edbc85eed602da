/*
 * Drives one virtual adapter through its requests and counts the test frames that pass. started
 * fetches the address, configures the adapter and then opens its device; stopping closes the
 * device again. A packet made by send belongs to the adapter until sendComplete takes it back. The
 * counters are atomic and the address has a mutex, so they can be read from other threads.
 */
#include "lab/machine/upper_protocol.h"

#include "lab/machine/registry_layout.h"
#include "lab/ndis/network_address.h"
#include "lab/ndis/packet.h"
#include "win32/guid_text.h"
#include "win32/registry_key.h"

#include <ntddndis.h>

namespace lab {
namespace {

constexpr uint32_t packetFilter = NDIS_PACKET_TYPE_DIRECTED | NDIS_PACKET_TYPE_MULTICAST | NDIS_PACKET_TYPE_BROADCAST;

} // namespace

UpperProtocol::UpperProtocol(VirtualAdapter& adapter, uint8_t hostNumber)
    : m_adapter(adapter), m_guid(guidOf(adapter.name())), m_hostNumber(hostNumber)
{
}

template <typename Record>
Record UpperProtocol::request(Request::Kind kind, uint32_t oid, Record record)
{
    // The record is both the input and the buffer for the answer. The status is dropped, so a
    // query that writes nothing returns the record it was given.
    Request request{kind, oid, bytesIn(record)};
    m_adapter.request(request);
    return record;
}

std::optional<VirtualAdapterState> UpperProtocol::state()
{
    if (!m_adapter.isRunning())
        return std::nullopt;
    // Starts from disconnected, which is thus the result if the query gives no answer.
    const auto media =
        request<uint32_t>(Request::Kind::Query, OID_GEN_MEDIA_CONNECT_STATUS, NdisMediaStateDisconnected);
    return VirtualAdapterState{m_guid, address(), media == NdisMediaStateConnected};
}

MacAddress UpperProtocol::address() const
{
    const std::lock_guard lock(m_mutex);
    return m_address;
}

void UpperProtocol::send(FrameKind kind, const MacAddress& destination)
{
    // The pass is held until the function returns, so it covers the send as well.
    const Gate::Pass pass(m_adapter.gate());
    if (!pass)
        return;
    // sendComplete frees it.
    NdisPacket* packet = &Packet::handOver(std::make_unique<Packet>(makeFrame(kind, destination, address())));
    m_adapter.send({&packet, 1});
}

void UpperProtocol::started()
{
    // Asked before the lock is taken, so that the mutex is not held during a call into the
    // adapter.
    const auto current = request<MacAddress>(Request::Kind::Query, OID_802_3_CURRENT_ADDRESS);
    {
        const std::lock_guard lock(m_mutex);
        m_address = current;
    }
    m_vlanId =
        RegistryKey::open(HKEY_LOCAL_MACHINE, parametersKey(guidToText(m_guid))).readNumber(L"VlanId").value_or(0);

    request(Request::Kind::Set, OID_GEN_CURRENT_PACKET_FILTER, packetFilter);
    request(Request::Kind::Set, OID_802_3_MULTICAST_LIST, allHostsAddress);
    // Host number 7 gives 192.0.2.7.
    request(Request::Kind::Set, OID_GEN_NETWORK_LAYER_ADDRESSES, OneIpv4Address{.address = {192, 0, 2, m_hostNumber}});
    // Comes last, so that programs find the device once the adapter is configured.
    m_device.emplace(m_guid, [this](Request& query) { return m_adapter.request(query); });
}

void UpperProtocol::stopping()
{
    m_device.reset();
}

bool UpperProtocol::receive(NdisPacket& packet)
{
    if (vlanOfTestFrame(frameOf(packet)))
        ++m_received;
    return false;
}

void UpperProtocol::sendComplete(NdisPacket& packet, Status status)
{
    // Takes the packet back whatever the status, and frees it on return, after the frame has been
    // read.
    const std::unique_ptr<Packet> owner(&Packet::of(packet));
    if (status == statusSuccess && vlanOfTestFrame(frameOf(packet)))
        ++m_sent;
}

} // namespace lab
