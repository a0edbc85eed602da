// The receive path, from a member to the virtual adapter of the packet's VLAN and back. No data is copied.
// Up to DISPATCH_LEVEL.
#pragma once

#include <ndis.h>

/// Answers 1 when the packet is kept until NdisReturnPackets, else 0.
INT NTAPI rvProtRx5xPkt(NDIS_HANDLE member, NDIS_PACKET* packet);

/// Takes only an indication that has a packet behind it.
NDIS_STATUS NTAPI rvProtRx5x(NDIS_HANDLE member, NDIS_HANDLE receiveContext, void* header, UINT headerSize,
                             void* lookahead, UINT lookaheadSize, UINT packetSize);

void NTAPI rvVirtReturnPacket5x(NDIS_HANDLE virt, NDIS_PACKET* packet);
