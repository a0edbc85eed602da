// The protocol edge: what NDIS sees of the driver from below.
#pragma once

#include <ndis.h>

NDIS_STATUS rvProtRegister();
/// Unbinds every member. Does nothing when the protocol is not registered.
void rvProtUnload();

NDIS_HANDLE rvProtHandle();
