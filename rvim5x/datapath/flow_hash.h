// The two ways to spread packets over members. Both keep the packets of one conversation on one member.
#pragma once

#include "rvim5x/datapath/packet.h"

/// From the addresses and ports of an unfragmented TCP/IPv4 packet without IP options; 0 for any other packet.
uint32_t rvTeamFlowHash(NDIS_PACKET& packet);

/// 0 to 7, from the destination address; 0 when the first buffer does not hold it.
uint32_t destinationHash(NDIS_PACKET& packet);
