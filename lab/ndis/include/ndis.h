// The part of NDIS 5.1 that the driver uses, for the native hosts. Names and meanings are those of Windows; layouts are
// so only where a record crosses in an OID buffer.
#pragma once

#include <ntddk.h>
#include <ntddndis.h>

using NDIS_STATUS = int;
using PNDIS_STATUS = NDIS_STATUS*;
using NDIS_HANDLE = PVOID;
using PNDIS_HANDLE = NDIS_HANDLE*;
using NDIS_STRING = UNICODE_STRING;
using PNDIS_STRING = NDIS_STRING*;
using NDIS_ERROR_CODE = ULONG;

// Defines the status codes and basic types shared by the NDIS headers, then pulls those headers
// in. The aliases and codes come first because the included headers use them without including
// anything themselves. Packets and requests precede the miniport and protocol headers, whose
// handler tables take pointers to them.
inline constexpr NDIS_STATUS NDIS_STATUS_SUCCESS = 0;
// Pending is neither success nor an error: it is positive, so a test for a negative status does
// not catch it, while a comparison with NDIS_STATUS_SUCCESS does.
inline constexpr NDIS_STATUS NDIS_STATUS_PENDING = 0x103;
inline constexpr NDIS_STATUS NDIS_STATUS_NOT_ACCEPTED = 0x00010003;
inline constexpr NDIS_STATUS NDIS_STATUS_MEDIA_CONNECT = 0x4001000B;
inline constexpr NDIS_STATUS NDIS_STATUS_MEDIA_DISCONNECT = 0x4001000C;
// The codes from here on exceed the range of int, hence the explicit conversion. 0xC0000001
// becomes -1073741823, so these failures are all negative.
inline constexpr auto NDIS_STATUS_FAILURE = NDIS_STATUS(0xC0000001);
inline constexpr auto NDIS_STATUS_INVALID_PARAMETER = NDIS_STATUS(0xC000000D);
inline constexpr auto NDIS_STATUS_RESOURCES = NDIS_STATUS(0xC000009A);
inline constexpr auto NDIS_STATUS_NOT_SUPPORTED = NDIS_STATUS(0xC00000BB);
inline constexpr auto NDIS_STATUS_BAD_CHARACTERISTICS = NDIS_STATUS(0xC0010005);
inline constexpr auto NDIS_STATUS_ADAPTER_NOT_FOUND = NDIS_STATUS(0xC0010006);
inline constexpr auto NDIS_STATUS_MULTICAST_FULL = NDIS_STATUS(0xC0010009);
inline constexpr auto NDIS_STATUS_ADAPTER_NOT_READY = NDIS_STATUS(0xC0010011);
inline constexpr auto NDIS_STATUS_INVALID_LENGTH = NDIS_STATUS(0xC0010014);
inline constexpr auto NDIS_STATUS_INVALID_DATA = NDIS_STATUS(0xC0010015);
inline constexpr auto NDIS_STATUS_BUFFER_TOO_SHORT = NDIS_STATUS(0xC0010016);
inline constexpr auto NDIS_STATUS_UNSUPPORTED_MEDIA = NDIS_STATUS(0xC0010019);

#include <ndis/packets.h>
#include <ndis/requests.h>
#include <ndis/services.h>

#include <ndis/miniport.h>
#include <ndis/protocol.h>
