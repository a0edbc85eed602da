#include "rvim5x/protocol/member_request.h"

namespace {

/// Each request has its own completion: both workers may be waiting for one member.
struct RvMemberRequest {
    NDIS_REQUEST request = {};
    Completion completion;
};
static_assert(offsetof(RvMemberRequest, request) == 0, "the completion finds the record by its request");

bool takesRequests(const RvBind& member)
{
    const Membership membership = member.membership;
    return membership >= Membership::Member && membership <= Membership::Unbinding;
}

void rvImOidReqComplete(RvMemberRequest& request, NDIS_STATUS status)
{
    request.completion.complete(status);
}

} // namespace

OidResult rvImOidReq(RvBind& member, NDIS_REQUEST_TYPE type, NDIS_OID oid, Bytes buffer)
{
    if (!takesRequests(member))
        return {NDIS_STATUS_FAILURE};

    // A set has the same fields in the same places.
    RvMemberRequest pending;
    auto& data = pending.request.DATA.QUERY_INFORMATION;
    pending.request.RequestType = type;
    data.Oid = oid;
    data.InformationBuffer = buffer.data();
    data.InformationBufferLength = buffer.size();

    NDIS_STATUS status;
    NdisRequest(&status, member.handle, &pending.request);
    status = pending.completion.finish(status);
    if (failed(status))
        RV_TRACE(Warning, RVDBG_TEAM, "%s refused OID %#x: %#x", member.traceName.text(), unsigned{oid}, status);
    return {status, std::min<uint32_t>(data.BytesWritten, buffer.size()), data.BytesNeeded};
}

NDIS_STATUS setOnMember(RvBind& member, NDIS_OID oid, ConstBytes value)
{
    return rvImOidReq(member, NdisRequestSetInformation, oid, {const_cast<uint8_t*>(value.data()), value.size()})
        .status;
}

NDIS_STATUS setPacketFilter(RvBind& member, uint32_t filter)
{
    return setOnMember(member, OID_GEN_CURRENT_PACKET_FILTER, bytesOf(filter));
}

NDIS_STATUS setMulticastList(RvBind& member, const MulticastList& list)
{
    return setOnMember(member, OID_802_3_MULTICAST_LIST,
                       {reinterpret_cast<const uint8_t*>(list.begin()), list.size() * sizeof(MacAddress)});
}

void NTAPI rvProtRequestComplete5x(NDIS_HANDLE, NDIS_REQUEST* request, NDIS_STATUS status)
{
    rvImOidReqComplete(*reinterpret_cast<RvMemberRequest*>(request), status);
}
