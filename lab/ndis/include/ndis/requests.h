// Requests to a miniport, and the task offload records. Include ndis.h.
#pragma once

// Describes a query or set sent to a miniport and the records that negotiate task offload.
// RequestType tells which arm of the union holds the OID and its buffer. The offload records are
// chained by byte offsets, not pointers, within one such buffer.
struct _NDIS_REQUEST {
    NDIS_REQUEST_TYPE RequestType;
    union {
        struct {
            NDIS_OID Oid;
            PVOID InformationBuffer;
            UINT InformationBufferLength;
            UINT BytesWritten;
            UINT BytesNeeded;
        } QUERY_INFORMATION;
        struct {
            NDIS_OID Oid;
            PVOID InformationBuffer;
            UINT InformationBufferLength;
            UINT BytesRead;
            UINT BytesNeeded;
        } SET_INFORMATION;
    } DATA;
};
using NDIS_REQUEST = _NDIS_REQUEST;
using PNDIS_REQUEST = NDIS_REQUEST*;

inline constexpr ULONG NDIS_TASK_OFFLOAD_VERSION = 1;

// The fixed underlying type keeps these enums at four bytes, as the records that contain them
// require.
enum NDIS_ENCAPSULATION : ULONG { IEEE_802_3_Encapsulation = 2 };
enum NDIS_TASK : ULONG { TcpIpChecksumNdisTask, IpSecNdisTask, TcpLargeSendNdisTask };

struct NDIS_TASK_OFFLOAD_HEADER {
    ULONG Version;
    ULONG Size;
    ULONG Reserved;
    ULONG OffsetFirstTask;
    struct {
        NDIS_ENCAPSULATION Encapsulation;
        ULONG Flags;
        ULONG EncapsulationHeaderSize;
    } EncapsulationFormat;
};

struct NDIS_TASK_OFFLOAD {
    ULONG Version;
    ULONG Size;
    NDIS_TASK Task;
    ULONG OffsetNextTask;
    ULONG TaskBufferLength;
    // The task's own record starts here, at offset 20. The structure's size is 24 because of
    // padding, so sizeof must not be used to find or measure the data.
    UCHAR TaskBuffer[1];
};

struct NDIS_TASK_TCP_LARGE_SEND {
    ULONG Version;
    ULONG MaxOffLoadSize;
    ULONG MinSegmentCount;
    BOOLEAN TcpOptions;
    BOOLEAN IpOptions;
};
