// The send path, from a virtual adapter to a member and back. Up to DISPATCH_LEVEL, no lock held.
#pragma once

#include "rvim5x/datapath/packet_pool.h"
#include "rvim5x/protocol/binding.h"

void NTAPI rvVirtSendPackets5x(NDIS_HANDLE virt, NDIS_PACKET** packets, UINT count);
void NTAPI rvProtSendComplete5x(NDIS_HANDLE member, NDIS_PACKET* packet, NDIS_STATUS status);

/// Sends a frame that the driver has built. True: its completion follows or has run, and until then the frame must
/// stay as it is. False: it was dropped.
bool rvProtPrivTx(RvBind& member, Bytes frame, FrameKind kind);
