// The protocol side of an intermediate driver. Include ndis.h.
#pragma once

// Declares the protocol side: the handlers a driver registers and the calls it makes on the
// adapters below. NdisRegisterProtocol takes the table of handlers, BindAdapterHandler is then
// told of an adapter, and NdisOpenAdapter opens it. Opens, closes, requests and sends have
// completion handlers for results that come later.
enum NET_PNP_EVENT_CODE {
    NetEventSetPower,
    NetEventQueryPower,
    NetEventQueryRemoveDevice,
    NetEventCancelRemoveDevice,
    NetEventReconfigure,
    NetEventBindList,
    NetEventBindsComplete,
    NetEventPnPCapabilities,
};

struct NET_PNP_EVENT {
    NET_PNP_EVENT_CODE NetEvent;
};
using PNET_PNP_EVENT = NET_PNP_EVENT*;

struct NDIS40_PROTOCOL_CHARACTERISTICS {
    UCHAR MajorNdisVersion;
    UCHAR MinorNdisVersion;
    void (*OpenAdapterCompleteHandler)(NDIS_HANDLE, NDIS_STATUS, NDIS_STATUS);
    void (*CloseAdapterCompleteHandler)(NDIS_HANDLE, NDIS_STATUS);
    void (*SendCompleteHandler)(NDIS_HANDLE, PNDIS_PACKET, NDIS_STATUS);
    void (*RequestCompleteHandler)(NDIS_HANDLE, PNDIS_REQUEST, NDIS_STATUS);
    // The older receive path: it passes the header and a lookahead buffer rather than a
    // descriptor, and NdisGetReceivedPacket can ask for the packet behind them.
    NDIS_STATUS (*ReceiveHandler)(NDIS_HANDLE, NDIS_HANDLE, PVOID, UINT, PVOID, UINT, UINT);
    void (*ReceiveCompleteHandler)(NDIS_HANDLE);
    void (*StatusHandler)(NDIS_HANDLE, NDIS_STATUS, PVOID, UINT);
    void (*StatusCompleteHandler)(NDIS_HANDLE);
    // The name sits among the handlers, which matters to an initialiser that goes by position.
    NDIS_STRING Name;
    // The answer is the number of references the protocol keeps. After 0 the packet is no longer
    // the protocol's; after 1 it must go back once through NdisReturnPackets.
    INT (*ReceivePacketHandler)(NDIS_HANDLE, PNDIS_PACKET);
    void (*BindAdapterHandler)(PNDIS_STATUS, NDIS_HANDLE, PNDIS_STRING, PVOID, PVOID);
    void (*UnbindAdapterHandler)(PNDIS_STATUS, NDIS_HANDLE, NDIS_HANDLE);
    NDIS_STATUS (*PnPEventHandler)(NDIS_HANDLE, PNET_PNP_EVENT);
};

struct NDIS_PROTOCOL_CHARACTERISTICS {
    NDIS40_PROTOCOL_CHARACTERISTICS Ndis40Chars;
};
using PNDIS_PROTOCOL_CHARACTERISTICS = NDIS_PROTOCOL_CHARACTERISTICS*;

extern "C" {
void NdisRegisterProtocol(PNDIS_STATUS, PNDIS_HANDLE, PNDIS_PROTOCOL_CHARACTERISTICS, UINT);
void NdisDeregisterProtocol(PNDIS_STATUS, NDIS_HANDLE);
// If the first status is NDIS_STATUS_PENDING, the result arrives in OpenAdapterCompleteHandler, so
// the output variables must live until then.
void NdisOpenAdapter(PNDIS_STATUS, PNDIS_STATUS, PNDIS_HANDLE, PUINT, PNDIS_MEDIUM, UINT, NDIS_HANDLE, NDIS_HANDLE,
                     PNDIS_STRING, UINT, PSTRING);
void NdisCloseAdapter(PNDIS_STATUS, NDIS_HANDLE);
void NdisRequest(PNDIS_STATUS, NDIS_HANDLE, PNDIS_REQUEST);
void NdisSendPackets(NDIS_HANDLE, PPNDIS_PACKET, UINT);
void NdisReturnPackets(PNDIS_PACKET*, UINT);
PNDIS_PACKET NdisGetReceivedPacket(PNDIS_HANDLE, PNDIS_HANDLE);
}
