#include "rvim5x/protocol/protocol.h"

#include "rvim5x/datapath/receive.h"
#include "rvim5x/datapath/send.h"
#include "rvim5x/driver.h"
#include "rvim5x/lacp/lacp.h"
#include "rvim5x/miniport/miniport.h"
#include "rvim5x/protocol/bind.h"
#include "rvim5x/protocol/bind_timer.h"
#include "rvim5x/protocol/link_state.h"
#include "rvim5x/protocol/member_request.h"
#include "rvim5x/team/reconfigure.h"

namespace {

NDIS_HANDLE protocolHandle;

NDIS_STATUS rvProtPnP(NET_PNP_EVENT_CODE event)
{
    if (event == NetEventReconfigure)
        rvTeamReconfigRequest();
    return NDIS_STATUS_SUCCESS;
}

NDIS_STATUS NTAPI rvProtPnP5x(NDIS_HANDLE, NET_PNP_EVENT* event)
{
    return rvProtPnP(event->NetEvent);
}

NDIS_PROTOCOL_CHARACTERISTICS describeProtocol()
{
    NDIS_PROTOCOL_CHARACTERISTICS characteristics = {};
    auto& protocol = characteristics.Ndis40Chars;
    protocol.MajorNdisVersion = ndisMajorVersion;
    protocol.MinorNdisVersion = ndisMinorVersion;
    protocol.Name = ndisString(u"rvzorv");
    protocol.OpenAdapterCompleteHandler = rvProtOpenComplete5x;
    protocol.CloseAdapterCompleteHandler = rvProtCloseComplete5x;
    protocol.SendCompleteHandler = rvProtSendComplete5x;
    protocol.RequestCompleteHandler = rvProtRequestComplete5x;
    protocol.ReceiveHandler = rvProtRx5x;
    protocol.ReceiveCompleteHandler = rvNoOp;
    protocol.StatusHandler = rvProtStatus5x;
    protocol.StatusCompleteHandler = rvProtStatusComplete5x;
    protocol.ReceivePacketHandler = rvProtRx5xPkt;
    protocol.BindAdapterHandler = rvProtBindAdapter5x;
    protocol.UnbindAdapterHandler = rvProtUnbindAdapter5x;
    protocol.PnPEventHandler = rvProtPnP5x;
    return characteristics;
}

} // namespace

NDIS_STATUS rvProtRegister()
{
    rv8023adInit();

    NDIS_STATUS status;
    NDIS_PROTOCOL_CHARACTERISTICS protocol = describeProtocol();
    NdisRegisterProtocol(&status, &protocolHandle, &protocol, sizeof(protocol));
    if (failed(status)) {
        protocolHandle = nullptr;
        return status;
    }

    NdisIMAssociateMiniport(rvVirtDriverHandle(), protocolHandle);
    rvProtTimerStart();
    return NDIS_STATUS_SUCCESS;
}

void rvProtUnload()
{
    if (!protocolHandle)
        return;
    rvProtTimerStop();

    NDIS_STATUS status;
    NdisDeregisterProtocol(&status, protocolHandle);
    protocolHandle = nullptr;
}

NDIS_HANDLE rvProtHandle()
{
    return protocolHandle;
}
