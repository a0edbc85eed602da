// The 2-second timer that runs the members' link-up hold-downs and sends their gratuitous ARP requests.
// But for starting and stopping it, everything here works up to DISPATCH_LEVEL and under a team's lock.
#pragma once

#include "rvim5x/protocol/binding.h"

void rvProtTimerStart();
void rvProtTimerStop();

/// False when the delay is shorter than a tick, so that the member can be used at once.
bool startHoldDown(RvBind& member, uint32_t seconds);
bool isHeldDown(RvBind& member);

/// Has the next ticks announce that the address is now reached through this member.
void startAnnouncing(RvBind& member, const Ipv4Address& address);
void stopAnnouncing(RvBind& member);

/// The adapter has finished with the member's last announcement.
void announcementSent(RvBind& member);
