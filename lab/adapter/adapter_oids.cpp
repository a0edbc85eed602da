// The OIDs that an adapter answers for a protocol bound to it.
#include "common/vendor_oids.h"
#include "lab/adapter/adapter.h"

#include <cstring>

#include <ndis.h>

namespace lab {
namespace {

template <typename Value>
Status answerValue(Request& request, Value value)
{
    return answerWith(request, bytesIn(value));
}

template <typename Value>
Status takeValue(Request& request, Value& value)
{
    if (request.buffer.size() != sizeof value)
        return NDIS_STATUS_INVALID_LENGTH;
    std::memcpy(&value, request.buffer.data(), sizeof value);
    return NDIS_STATUS_SUCCESS;
}

Status takeMulticastList(Request& request, std::vector<MacAddress>& list, size_t capacity)
{
    const size_t count = request.buffer.size() / sizeof(MacAddress);
    if (request.buffer.size() % sizeof(MacAddress) != 0)
        return NDIS_STATUS_INVALID_LENGTH;
    if (count > capacity)
        return NDIS_STATUS_MULTICAST_FULL;
    const auto* first = reinterpret_cast<const MacAddress*>(request.buffer.data());
    list.assign(first, first + count);
    return NDIS_STATUS_SUCCESS;
}

template <typename Capabilities>
struct Task {
    uint32_t version = NDIS_TASK_OFFLOAD_VERSION;
    uint32_t size = sizeof(NDIS_TASK_OFFLOAD);
    NDIS_TASK task;
    uint32_t nextOffset = 0;
    uint32_t length = sizeof(Capabilities);
    Capabilities capabilities;
};

Status answerTaskOffload(Request& request, const AdapterTraits& traits)
{
    struct {
        NDIS_TASK_OFFLOAD_HEADER header;
        Task<decltype(traits.checksumOffload)> checksum;
        Task<NDIS_TASK_TCP_LARGE_SEND> largeSend;
    } list = {{},
              {.task = TcpIpChecksumNdisTask, .capabilities = traits.checksumOffload},
              {.task = TcpLargeSendNdisTask,
               .capabilities = {0, traits.largeSendMaxSize, traits.largeSendMinSegments, TRUE, TRUE}}};
    if (request.buffer.size() < sizeof list.header)
        return NDIS_STATUS_INVALID_LENGTH;
    std::memcpy(&list.header, request.buffer.data(), sizeof list.header);
    if (list.header.Version != NDIS_TASK_OFFLOAD_VERSION ||
        list.header.EncapsulationFormat.Encapsulation != IEEE_802_3_Encapsulation)
        return NDIS_STATUS_NOT_SUPPORTED;

    list.header.OffsetFirstTask = sizeof list.header;
    if (traits.largeSendMaxSize == 0)
        return answerWith(request, bytesIn(list).first(sizeof list - sizeof list.largeSend));
    list.checksum.nextOffset = sizeof list.checksum;
    return answerValue(request, list);
}

Status answerRssCapabilities(Request& request, uint32_t queues)
{
    const struct {
        uint8_t type = 0x88;
        uint8_t revision = 1;
        uint16_t size = 16;
        uint32_t flags = 0x03000101; // Message-signalled interrupts; Toeplitz over TCP/IPv4, at interrupt time.
        uint32_t interruptMessages;
        uint32_t receiveQueues;
    } capabilities = {.interruptMessages = queues, .receiveQueues = queues};
    return queues != 0 ? answerValue(request, capabilities) : NDIS_STATUS_NOT_SUPPORTED;
}

} // namespace

Status answerWith(Request& request, std::span<const uint8_t> answer)
{
    if (request.buffer.size() < answer.size()) {
        request.bytesNeeded = answer.size();
        return NDIS_STATUS_BUFFER_TOO_SHORT;
    }
    std::copy(answer.begin(), answer.end(), request.buffer.begin());
    request.bytesDone = answer.size();
    return NDIS_STATUS_SUCCESS;
}

Status Adapter::answer(Request& request)
{
    if (const auto status = onRequest ? onRequest(request) : std::nullopt)
        return *status;
    const std::lock_guard guard(m_mutex);
    if (request.kind == Request::Kind::Query)
        return query(request);
    const Status status = set(request);
    request.bytesDone = status == NDIS_STATUS_SUCCESS ? request.buffer.size() : 0;
    return status;
}

Status Adapter::query(Request& request)
{
    switch (request.oid) {
    case OID_GEN_MEDIA_SUPPORTED:
    case OID_GEN_MEDIA_IN_USE:
        return answerValue(request, NdisMedium802_3);
    case OID_GEN_MAXIMUM_LOOKAHEAD:
    case OID_GEN_CURRENT_LOOKAHEAD:
        return answerValue(request, m_traits.lookahead);
    case OID_GEN_MAXIMUM_FRAME_SIZE:
        return answerValue(request, m_traits.maxFrameSize);
    case OID_GEN_LINK_SPEED:
        return answerValue(request, m_traits.linkSpeed);
    case OID_GEN_MAC_OPTIONS:
        return answerValue(request, m_traits.macOptions);
    case OID_GEN_MEDIA_CONNECT_STATUS:
        return answerValue(request, m_link ? NdisMediaStateConnected : NdisMediaStateDisconnected);
    case OID_GEN_CURRENT_PACKET_FILTER:
        return answerValue(request, m_settings.packetFilter);
    case OID_GEN_RECEIVE_SCALE_CAPABILITIES:
        return answerRssCapabilities(request, m_traits.rssQueues);
    case OID_802_3_PERMANENT_ADDRESS:
        return answerValue(request, m_traits.permanentAddress);
    case OID_802_3_CURRENT_ADDRESS:
        return answerValue(request, m_settings.currentAddress);
    case OID_802_3_MAXIMUM_LIST_SIZE:
        return answerValue(request, m_traits.multicastListSize);
    case OID_802_3_MULTICAST_LIST:
        return answerWith(request, {reinterpret_cast<const uint8_t*>(m_settings.multicastList.data()),
                                    m_settings.multicastList.size() * sizeof(MacAddress)});
    case OID_TCP_TASK_OFFLOAD:
        return answerTaskOffload(request, m_traits);
    case VendorOid::ReleaseTeamAddress:
        if (uint32_t guard = 0;
            !m_traits.directBind || takeValue(request, guard) != NDIS_STATUS_SUCCESS || guard != releaseAddressGuard)
            return NDIS_STATUS_NOT_SUPPORTED;
        m_settings.currentAddress = m_traits.permanentAddress;
        return NDIS_STATUS_SUCCESS;
    default:
        return NDIS_STATUS_NOT_SUPPORTED;
    }
}

Status Adapter::set(Request& request)
{
    switch (request.oid) {
    case OID_GEN_CURRENT_PACKET_FILTER:
        return takeValue(request, m_settings.packetFilter);
    case OID_802_3_MULTICAST_LIST:
        return takeMulticastList(request, m_settings.multicastList, m_traits.multicastListSize);
    case OID_GEN_NETWORK_LAYER_ADDRESSES:
    case OID_TCP_TASK_OFFLOAD:
        return NDIS_STATUS_SUCCESS;
    case OID_GEN_RECEIVE_SCALE_PARAMETERS:
        return m_traits.rssQueues != 0 ? NDIS_STATUS_SUCCESS : NDIS_STATUS_NOT_SUPPORTED;
    case VendorOid::AdoptTeamAddress:
        return m_traits.directBind ? takeValue(request, m_settings.currentAddress) : NDIS_STATUS_NOT_SUPPORTED;
    default:
        return NDIS_STATUS_NOT_SUPPORTED;
    }
}

} // namespace lab
