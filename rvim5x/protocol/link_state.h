// A member's status indications. Only its link state matters, and only the team's is passed up.
#pragma once

#include <ndis.h>

void NTAPI rvProtStatus5x(NDIS_HANDLE binding, NDIS_STATUS status, void* buffer, UINT bufferSize);
void NTAPI rvProtStatusComplete5x(NDIS_HANDLE binding);
