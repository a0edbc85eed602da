#include "bench/pass_through.h"

#include <ndis.h>

#include <algorithm>

namespace {

NDIS_HANDLE driver;
NDIS_HANDLE protocol;
NDIS_HANDLE below;
NDIS_HANDLE above;

void unload(DRIVER_OBJECT*)
{
    NDIS_STATUS status;
    NdisDeregisterProtocol(&status, protocol);
    NdisIMDeregisterLayeredMiniport(driver);
}

NDIS_STATUS initialize(NDIS_STATUS*, UINT* selected, NDIS_MEDIUM* media, UINT count, NDIS_HANDLE handle, NDIS_HANDLE)
{
    *selected = std::find(media, media + count, NdisMedium802_3) - media;
    above = handle;
    NdisMSetAttributesEx(handle, &above, 0, NDIS_ATTRIBUTE_INTERMEDIATE_DRIVER | NDIS_ATTRIBUTE_DESERIALIZE,
                         NdisInterfaceInternal);
    return NDIS_STATUS_SUCCESS;
}

void bind(NDIS_STATUS* status, NDIS_HANDLE, NDIS_STRING* name, void*, void*)
{
    NDIS_STATUS openError;
    NDIS_MEDIUM medium = NdisMedium802_3;
    UINT selected;
    NdisOpenAdapter(status, &openError, &below, &selected, &medium, 1, protocol, &below, name, 0, nullptr);

    constexpr USHORT length = sizeof(passThroughAdapterName) - sizeof(char16_t);
    NDIS_STRING instance = {length, length, const_cast<char16_t*>(passThroughAdapterName)};
    NdisIMInitializeDeviceInstanceEx(driver, &instance, nullptr);
}

void unbind(NDIS_STATUS* status, NDIS_HANDLE, NDIS_HANDLE)
{
    NdisIMDeInitializeDeviceInstance(above);
    NdisCloseAdapter(status, below);
}

void registerMiniport(NDIS_HANDLE wrapper)
{
    NDIS_MINIPORT_CHARACTERISTICS characteristics = {};
    auto& miniport = characteristics.Ndis50Chars.Ndis40Chars;
    miniport.Ndis30Chars.InitializeHandler = initialize;
    miniport.Ndis30Chars.HaltHandler = [](NDIS_HANDLE) {};
    miniport.SendPacketsHandler = [](NDIS_HANDLE, NDIS_PACKET** packets, UINT count) {
        NdisSendPackets(below, packets, count);
    };
    miniport.ReturnPacketHandler = [](NDIS_HANDLE, NDIS_PACKET* packet) { NdisReturnPackets(&packet, 1); };
    NdisIMRegisterLayeredMiniport(wrapper, &characteristics, sizeof characteristics, &driver);
    NdisMRegisterUnloadHandler(wrapper, unload);
}

void registerProtocol()
{
    NDIS_PROTOCOL_CHARACTERISTICS characteristics = {};
    auto& handlers = characteristics.Ndis40Chars;
    handlers.BindAdapterHandler = bind;
    handlers.UnbindAdapterHandler = unbind;
    handlers.SendCompleteHandler = [](NDIS_HANDLE, NDIS_PACKET* packet, NDIS_STATUS status) {
        NdisMSendComplete(above, packet, status);
    };
    handlers.ReceivePacketHandler = [](NDIS_HANDLE, NDIS_PACKET* packet) {
        NdisMIndicateReceivePacket(above, &packet, 1);
        return 1;
    };
    NDIS_STATUS status;
    NdisRegisterProtocol(&status, &protocol, &characteristics, sizeof characteristics);
}

} // namespace

void loadPassThroughDriver()
{
    static DRIVER_OBJECT object;
    NDIS_HANDLE wrapper;
    NdisInitializeWrapper(&wrapper, &object, nullptr, nullptr);
    registerMiniport(wrapper);
    registerProtocol();
}
