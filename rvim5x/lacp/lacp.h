// The IEEE 802.3ad engine: 16 ports for all teams together, driven by one 100 ms tick.
#pragma once

#include "rvim5x/protocol/binding.h"

struct Rv8023adTeam;

void rv8023adInit();

// For the reconfiguration worker.

/// Null when memory is short.
Rv8023adTeam* rv8023adTeamAdd(const MacAddress& system, LacpMode mode);
/// The block's ports must have been deleted.
void rv8023adTeamDel(Rv8023adTeam& block);

/// Fails when all ports are in use. The member is in its team, and stays there until its port is deleted.
NDIS_STATUS rv8023adPortAdd(Rv8023adTeam& block, const MacAddress& source, RvBind& member);
/// Waits a few ticks, until the partner has been told. Does nothing for a member without a port.
void rv8023adPortDel(RvBind& member);

// Up to DISPATCH_LEVEL, no lock held.

/// Queues a frame that passed isLacpdu for the next tick. One that is too long, or finds no room, is dropped.
void rv8023adProtoRx(RvBind& member, ConstBytes frame);
void rv8023adTxComplete(RvBind& member);

/// False, with nothing written, for a member without a port.
bool rv8023adPortInfo(RvBind& member, LacpPortInfo& info);
