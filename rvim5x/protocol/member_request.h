// Requests to a member. They wait for the answer: PASSIVE_LEVEL, no spin lock held.
#pragma once

#include "rvim5x/kernel/bytes.h"
#include "rvim5x/protocol/binding.h"

struct OidResult {
    NDIS_STATUS status = NDIS_STATUS_SUCCESS;
    uint32_t bytesDone = 0;
    uint32_t bytesNeeded = 0;
};

/// Fails without asking when the binding is not open. bytesDone never exceeds the buffer.
OidResult rvImOidReq(RvBind& member, NDIS_REQUEST_TYPE type, NDIS_OID oid, Bytes buffer);

/// Leaves the value as it was when the query fails.
template <typename T>
NDIS_STATUS queryMember(RvBind& member, NDIS_OID oid, T& value)
{
    T answer = value;
    const NDIS_STATUS status = rvImOidReq(member, NdisRequestQueryInformation, oid, bytesOf(answer)).status;
    if (!failed(status))
        value = answer;
    return status;
}

NDIS_STATUS setOnMember(RvBind& member, NDIS_OID oid, ConstBytes value);
NDIS_STATUS setPacketFilter(RvBind& member, uint32_t filter);
NDIS_STATUS setMulticastList(RvBind& member, const MulticastList& list);

void NTAPI rvProtRequestComplete5x(NDIS_HANDLE binding, NDIS_REQUEST* request, NDIS_STATUS status);
