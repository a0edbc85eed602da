// NDIS's handlers for binding to an adapter and unbinding from it. Neither pends.
#pragma once

#include <ndis.h>

void NTAPI rvProtBindAdapter5x(NDIS_STATUS* status, NDIS_HANDLE bindContext, NDIS_STRING* deviceName,
                               void* protocolSection, void*);
void NTAPI rvProtUnbindAdapter5x(NDIS_STATUS* status, NDIS_HANDLE binding, NDIS_HANDLE unbindContext);
void NTAPI rvProtOpenComplete5x(NDIS_HANDLE binding, NDIS_STATUS status, NDIS_STATUS openError);
void NTAPI rvProtCloseComplete5x(NDIS_HANDLE binding, NDIS_STATUS status);
