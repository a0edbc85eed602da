// The miniport side of an intermediate driver. Include ndis.h.
#pragma once

// Declares what a miniport gives to NDIS and what it calls in return. The driver fills the nested
// characteristics with its handlers and registers them with NdisIMRegisterLayeredMiniport. Calls
// in the other direction go through macros that take the miniport's handle as an
// NDIS_MINIPORT_BLOCK and jump to the function stored there. The attribute flags are separate
// bits, so they can be combined in one ULONG.
inline constexpr ULONG NDIS_ATTRIBUTE_IGNORE_PACKET_TIMEOUT = 0x01;
inline constexpr ULONG NDIS_ATTRIBUTE_IGNORE_REQUEST_TIMEOUT = 0x02;
inline constexpr ULONG NDIS_ATTRIBUTE_INTERMEDIATE_DRIVER = 0x10;
inline constexpr ULONG NDIS_ATTRIBUTE_DESERIALIZE = 0x20;
inline constexpr ULONG NDIS_ATTRIBUTE_NO_HALT_ON_SUSPEND = 0x40;

enum NDIS_INTERFACE_TYPE { NdisInterfaceInternal };
enum NDIS_DEVICE_PNP_EVENT { NdisDevicePnPEventSurpriseRemoved };

struct NDIS30_MINIPORT_CHARACTERISTICS {
    UCHAR MajorNdisVersion;
    UCHAR MinorNdisVersion;
    void (*HaltHandler)(NDIS_HANDLE);
    // The status is reported twice, by the return value and through the first pointer, which
    // carries the open error.
    NDIS_STATUS (*InitializeHandler)(PNDIS_STATUS, PUINT, PNDIS_MEDIUM, UINT, NDIS_HANDLE, NDIS_HANDLE);
    NDIS_STATUS (*QueryInformationHandler)(NDIS_HANDLE, NDIS_OID, PVOID, ULONG, PULONG, PULONG);
    NDIS_STATUS (*ResetHandler)(PBOOLEAN, NDIS_HANDLE);
    NDIS_STATUS (*SetInformationHandler)(NDIS_HANDLE, NDIS_OID, PVOID, ULONG, PULONG, PULONG);
    // The order of the handlers matters to code that initialises the table by position.
    NDIS_STATUS (*TransferDataHandler)(PNDIS_PACKET, PUINT, NDIS_HANDLE, NDIS_HANDLE, UINT, UINT);
};

struct NDIS40_MINIPORT_CHARACTERISTICS {
    NDIS30_MINIPORT_CHARACTERISTICS Ndis30Chars;
    // Gives back a packet that was indicated upwards and kept by the protocol above.
    void (*ReturnPacketHandler)(NDIS_HANDLE, PNDIS_PACKET);
    void (*SendPacketsHandler)(NDIS_HANDLE, PPNDIS_PACKET, UINT);
};

struct NDIS50_MINIPORT_CHARACTERISTICS {
    NDIS40_MINIPORT_CHARACTERISTICS Ndis40Chars;
};

// Each version's table is the first member of the next, so an older handler is reached through the
// whole chain, as in Ndis50Chars.Ndis40Chars.Ndis30Chars.HaltHandler.
struct NDIS_MINIPORT_CHARACTERISTICS {
    NDIS50_MINIPORT_CHARACTERISTICS Ndis50Chars;
    void (*PnPEventNotifyHandler)(NDIS_HANDLE, NDIS_DEVICE_PNP_EVENT, PVOID, ULONG);
    void (*AdapterShutdownHandler)(PVOID);
};
using PNDIS_MINIPORT_CHARACTERISTICS = NDIS_MINIPORT_CHARACTERISTICS*;

/// What a miniport's handle points to. As on Windows, indications and completions jump through it.
struct NDIS_MINIPORT_BLOCK {
    // The macros below call these pointers without a null test, so each must be set before a
    // miniport can use it.
    void (*PacketIndicateHandler)(NDIS_HANDLE, PPNDIS_PACKET, UINT);
    void (*SendCompleteHandler)(NDIS_HANDLE, PNDIS_PACKET, NDIS_STATUS);
    void (*StatusHandler)(NDIS_HANDLE, NDIS_STATUS, PVOID, UINT);
    void (*StatusCompleteHandler)(NDIS_HANDLE);
    void (*QueryCompleteHandler)(NDIS_HANDLE, NDIS_STATUS);
    void (*SetCompleteHandler)(NDIS_HANDLE, NDIS_STATUS);
};

// A cast from void* adjusts nothing. The handle must have been made from a pointer to the
// NDIS_MINIPORT_BLOCK itself, not from one to a derived object whose block lies at another offset.
#define NDIS_BLOCK_OF(handle) (static_cast<NDIS_MINIPORT_BLOCK*>(handle))
// This macro and those after it expand the handle twice, so the argument must have no side
// effects.
#define NdisMIndicateReceivePacket(handle, ...) NDIS_BLOCK_OF(handle)->PacketIndicateHandler(handle, __VA_ARGS__)
#define NdisMSendComplete(handle, ...) NDIS_BLOCK_OF(handle)->SendCompleteHandler(handle, __VA_ARGS__)
#define NdisMIndicateStatus(handle, ...) NDIS_BLOCK_OF(handle)->StatusHandler(handle, __VA_ARGS__)
#define NdisMIndicateStatusComplete(handle) NDIS_BLOCK_OF(handle)->StatusCompleteHandler(handle)
#define NdisMQueryInformationComplete(handle, status) NDIS_BLOCK_OF(handle)->QueryCompleteHandler(handle, status)
#define NdisMSetInformationComplete(handle, status) NDIS_BLOCK_OF(handle)->SetCompleteHandler(handle, status)

extern "C" {
// C linkage keeps parameter types out of the symbol names. A definition in a source that does not
// see these declarations would link even if its parameters differed.
void NdisInitializeWrapper(PNDIS_HANDLE, PVOID, PVOID, PVOID);
void NdisTerminateWrapper(NDIS_HANDLE, PVOID);
void NdisMRegisterUnloadHandler(NDIS_HANDLE, PDRIVER_UNLOAD);
NDIS_STATUS NdisIMRegisterLayeredMiniport(NDIS_HANDLE, PNDIS_MINIPORT_CHARACTERISTICS, UINT, PNDIS_HANDLE);
void NdisIMDeregisterLayeredMiniport(NDIS_HANDLE);
void NdisIMAssociateMiniport(NDIS_HANDLE, NDIS_HANDLE);
NDIS_STATUS NdisIMInitializeDeviceInstanceEx(NDIS_HANDLE, PNDIS_STRING, NDIS_HANDLE);
NDIS_STATUS NdisIMCancelInitializeDeviceInstance(NDIS_HANDLE, PNDIS_STRING);
NDIS_STATUS NdisIMDeInitializeDeviceInstance(NDIS_HANDLE);
NDIS_HANDLE NdisIMGetDeviceContext(NDIS_HANDLE);
void NdisMSetAttributesEx(NDIS_HANDLE, NDIS_HANDLE, UINT, ULONG, NDIS_INTERFACE_TYPE);
}
