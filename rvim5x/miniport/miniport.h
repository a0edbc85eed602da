// The miniport edge: what NDIS sees of the driver from above. PASSIVE_LEVEL.
#pragma once

#include <ndis.h>

struct RvVirt;

NDIS_STATUS rvVirtRegister(NDIS_HANDLE wrapper);
/// Does nothing when the miniport is not registered.
void rvVirtDeregister();

NDIS_HANDLE rvVirtDriverHandle();

/// Withdraws an adapter that NDIS has been asked for but has not begun to initialise.
void rvVirtCancelIfNotStarted(RvVirt& virt);
