// The per-port machines of IEEE 802.3ad clause 43, with coupled control, and two of the driver's own. Each call is
// one tick of one machine, with the 802.3ad lock held. They change the port and its aggregators, nothing else.
//
// Where they differ from the standard, on purpose:
// - wait_while is 1 s, and an aggregator is ready as soon as one of its ports is.
// - While its partner is expired or out of step, a port asks for the short timeout itself.
// - The default partner claims to be in step and collecting, so a switch port without LACP carries traffic too.
// - update_NTT ignores the Synchronization bit, DETACHED leaves Collecting set, and only the tick limits the rate.
// - A link that cannot aggregate is never used.
#pragma once

#include "rvim5x/lacp/port.h"

void rv8023adPortStatus(Rv8023adPort& port);
void rv8023adRxStmc(Rv8023adPort& port);
void rv8023adSelectionLogic(Rv8023adPort& port);
/// The caller makes the team's distribution follow the actor's Distributing bit.
void rv8023adMuxStmc(Rv8023adPort& port);
void rv8023adPeriodicTxStmc(Rv8023adPort& port);
void rv8023adPortRemoveStmc(Rv8023adPort& port);
