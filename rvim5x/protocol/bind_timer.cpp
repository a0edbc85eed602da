#include "rvim5x/protocol/bind_timer.h"

#include "rvim5x/datapath/send.h"
#include "rvim5x/kernel/periodic_timer.h"
#include "rvim5x/team/distribution.h"
#include "rvim5x/team/team_status.h"

namespace {

constexpr uint32_t tickSeconds = 2;
constexpr UINT tickMilliseconds = tickSeconds * 1000;
constexpr uint32_t announcementCount = 3;

constinit PeriodicTimer bindTimer;

/// True when arp.frameInFlight is to be sent now.
bool takeAnnouncement(RvBind& member)
{
    SpinGuard guard(member.lock);
    ArpAnnouncement& arp = member.arp;
    if (!isUp(member))
        arp.retries = 0;
    if (arp.retries == 0 || arp.sending)
        return false;
    --arp.retries;
    arp.sending = true;
    arp.frameInFlight = arp.frame;
    return true;
}

/// True on the tick that ends the hold-down.
bool countHoldDown(RvBind& member)
{
    SpinGuard guard(member.lock);
    return member.holdDownTicks != 0 && --member.holdDownTicks == 0;
}

void endHoldDown(RvBind& member)
{
    if (const Ref<RvTeam> team = teamOf(member)) {
        distributeIfSwitchIndependent(*team, member);
        rvTeamStatus(*team, StatusComplete::Now);
    }
}

void rvProtTimerHandler()
{
    forEachBinding([](RvBind& member) {
        const bool announce = takeAnnouncement(member);
        if (countHoldDown(member))
            endHoldDown(member);
        if (announce && !rvProtPrivTx(member, bytesOf(member.arp.frameInFlight), FrameKind::Arp))
            announcementSent(member);
    });
}

} // namespace

void rvProtTimerStart()
{
    bindTimer.initialize(rvProtTimerHandler, tickMilliseconds);
    bindTimer.start();
}

void rvProtTimerStop()
{
    bindTimer.stop();
}

bool startHoldDown(RvBind& member, uint32_t seconds)
{
    SpinGuard guard(member.lock);
    member.holdDownTicks = seconds / tickSeconds;
    return member.holdDownTicks != 0;
}

bool isHeldDown(RvBind& member)
{
    SpinGuard guard(member.lock);
    return member.holdDownTicks != 0;
}

void startAnnouncing(RvBind& member, const Ipv4Address& address)
{
    SpinGuard guard(member.lock);
    member.arp.frame = gratuitousArp(member.currentAddress, address);
    member.arp.retries = announcementCount;
}

void stopAnnouncing(RvBind& member)
{
    SpinGuard guard(member.lock);
    member.arp.retries = 0;
}

void announcementSent(RvBind& member)
{
    SpinGuard guard(member.lock);
    member.arp.sending = false;
}
