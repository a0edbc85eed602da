// Memory, events, timers, work items, the registry and the event log. Include ndis.h.
#pragma once

// Declares the system services the driver calls: memory, events, timers, work items, configuration
// and logging. Events and timers are opaque storage that the caller provides and initialises
// before use. Configuration values come back as a tagged union.
struct NDIS_EVENT {
    ULONG_PTR Event;
};
using PNDIS_EVENT = NDIS_EVENT*;

struct NDIS_TIMER {
    ULONG_PTR Timer[2];
};
using PNDIS_TIMER = NDIS_TIMER*;
using PNDIS_TIMER_FUNCTION = void (*)(PVOID, PVOID, PVOID, PVOID);

using PNDIS_WORK_ITEM = struct NDIS_WORK_ITEM*;
using NDIS_PROC = void (*)(PNDIS_WORK_ITEM, PVOID);
// The caller owns the item, and it must stay in place until its routine has been called.
struct NDIS_WORK_ITEM {
    PVOID Context;
    NDIS_PROC Routine;
};

// Note the order: the fields are context then routine, the reverse of the parameters. The routine
// later receives the item as well as the context.
inline void NdisInitializeWorkItem(PNDIS_WORK_ITEM item, NDIS_PROC routine, PVOID context)
{
    *item = {context, routine};
}

enum NDIS_PARAMETER_TYPE {
    NdisParameterInteger,
    NdisParameterHexInteger,
    NdisParameterString,
    NdisParameterMultiString
};

struct NDIS_CONFIGURATION_PARAMETER {
    NDIS_PARAMETER_TYPE ParameterType;
    // NdisParameterInteger goes with IntegerData, both string types with StringData. Test
    // ParameterType before reading, since it can differ from the type asked for.
    union {
        ULONG IntegerData;
        NDIS_STRING StringData;
    } ParameterData;
};
using PNDIS_CONFIGURATION_PARAMETER = NDIS_CONFIGURATION_PARAMETER*;

#define NdisStallExecution KeStallExecutionProcessor

extern "C" {
NDIS_STATUS NdisAllocateMemoryWithTag(PVOID*, UINT, ULONG);
void NdisFreeMemory(PVOID, UINT, UINT);

void NdisInitializeEvent(PNDIS_EVENT);
void NdisSetEvent(PNDIS_EVENT);
void NdisResetEvent(PNDIS_EVENT);
BOOLEAN NdisWaitEvent(PNDIS_EVENT, UINT);
void NdisMSleep(ULONG);

void NdisInitializeTimer(PNDIS_TIMER, PNDIS_TIMER_FUNCTION, PVOID);
void NdisSetTimer(PNDIS_TIMER, UINT);
void NdisCancelTimer(PNDIS_TIMER, PBOOLEAN);
NDIS_STATUS NdisScheduleWorkItem(PNDIS_WORK_ITEM);

void NdisOpenProtocolConfiguration(PNDIS_STATUS, PNDIS_HANDLE, PNDIS_STRING);
void NdisOpenConfiguration(PNDIS_STATUS, PNDIS_HANDLE, NDIS_HANDLE);
// Unlike the other open calls, this one takes the handle to be filled in last, after the parent
// and the name.
void NdisOpenConfigurationKeyByName(PNDIS_STATUS, NDIS_HANDLE, PNDIS_STRING, PNDIS_HANDLE);
void NdisReadConfiguration(PNDIS_STATUS, PNDIS_CONFIGURATION_PARAMETER*, NDIS_HANDLE, PNDIS_STRING,
                           NDIS_PARAMETER_TYPE);
void NdisCloseConfiguration(NDIS_HANDLE);

NDIS_STATUS NdisWriteEventLogEntry(PVOID, NDIS_STATUS, ULONG, USHORT, PVOID, ULONG, PVOID);
// The third argument says how many ULONG values follow; the compiler cannot check that they agree.
void NdisWriteErrorLogEntry(NDIS_HANDLE, NDIS_ERROR_CODE, ULONG, ...);
}
