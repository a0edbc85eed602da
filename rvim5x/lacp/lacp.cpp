// The tick runs a port's machines under the 802.3ad lock, and acts on their outcome after releasing it, because both
// sending a frame and reporting a link call into other drivers. The port and its member cannot go meanwhile: deletion
// waits for the removal machine, which is the last thing that the tick runs for a port.
#include "rvim5x/lacp/lacp.h"

#include "rvim5x/datapath/send.h"
#include "rvim5x/kernel/periodic_timer.h"
#include "rvim5x/lacp/machines.h"
#include "rvim5x/team/distribution.h"

using namespace LacpState;

namespace {

constexpr UINT tickMilliseconds = 100;
constexpr uint16_t lacpPriority = 256; ///< Of the system, and of every port.
constexpr uint32_t keyModulus = 65535;
constexpr uint8_t partnerAdminState = ShortTimeout | Aggregation | Synchronization | Collecting | Defaulted;

constinit SpinLock lacpLock;
constinit Rv8023adPort ports[maxLacpPorts];
constinit PeriodicTimer tickTimer;
uint32_t keyCounter;

/// What a tick of the machines asks for.
struct Outcome {
    RvBind* member;
    bool startDistributing;
    bool stopDistributing;
    uint32_t aggregatorId;
    Lacpdu* frame;
};

/// The frame to send now, if any. One that cannot go yet stays wanted.
Lacpdu* rv8023adTx(Rv8023adPort& port)
{
    if (!port.needToTransmit || port.periodic.state == PeriodicState::NoPeriodic)
        return nullptr;
    if (!port.lacpEnabled) {
        port.needToTransmit = false;
        return nullptr;
    }
    Lacpdu* frame = port.rings.beginSend(makeLacpdu(port.source, port.actor, port.partner));
    port.needToTransmit = frame == nullptr;
    return frame;
}

/// Nothing for a port that is free or removed.
std::optional<Outcome> runMachines(Rv8023adPort& port)
{
    SpinGuard guard(lacpLock);
    if (!port.member || port.removal.state == RemovalState::Removed)
        return std::nullopt;
    port.currentWhile.tick();
    port.waitWhile.tick();
    port.periodicTimer.tick();

    const bool wasDistributing = port.actor.has(Distributing);
    rv8023adPortStatus(port);
    rv8023adRxStmc(port);
    rv8023adSelectionLogic(port);
    rv8023adMuxStmc(port);
    rv8023adPeriodicTxStmc(port);

    const bool distributing = port.actor.has(Distributing);
    return Outcome{.member = port.member,
                   .startDistributing = distributing && !wasDistributing && !port.deleting,
                   .stopDistributing = wasDistributing && !distributing,
                   .aggregatorId =
                       distributing ? static_cast<uint32_t>(port.aggregator - port.block->aggregators) + 1 : 0,
                   .frame = rv8023adTx(port)};
}

bool isBeingDeleted(const Rv8023adPort& port)
{
    SpinGuard guard(lacpLock);
    return port.deleting;
}

void actOn(Rv8023adPort& port, const Outcome& outcome)
{
    RvBind& member = *outcome.member;
    if (outcome.startDistributing) {
        rvTeamDistPortAdd(*member.team, member, outcome.aggregatorId);
        // A deletion that began after the machines ran may have taken the member out already: it stays out.
        if (isBeingDeleted(port))
            rvTeamDistPortDel(*member.team, member);
    }
    if (outcome.stopDistributing)
        rvTeamDistPortDel(*member.team, member);
    if (outcome.frame && !rvProtPrivTx(member, bytesOf(*outcome.frame), FrameKind::Lacpdu))
        rv8023adTxComplete(member);
}

void finishTick(Rv8023adPort& port)
{
    SpinGuard guard(lacpLock);
    if (port.deleting)
        rv8023adPortRemoveStmc(port);
    else
        port.begin = false;
}

void rv8023adTick()
{
    for (Rv8023adPort& port : ports) {
        if (const auto outcome = runMachines(port)) {
            actOn(port, *outcome);
            finishTick(port);
        }
    }
}

void setUpPort(Rv8023adPort& port, Rv8023adTeam& block, const MacAddress& source, RvBind& member)
{
    const auto number = static_cast<uint16_t>(&port - ports + 1);
    port.member = &member;
    port.block = &block;
    port.source = source;
    port.actorAdminState = Aggregation | Defaulted | (block.mode == LacpMode::Active ? Activity : 0);
    port.actor = {lacpPriority, block.system, block.key, lacpPriority, number, port.actorAdminState};
    port.partnerAdmin = {lacpPriority, {}, block.key, lacpPriority, number, partnerAdminState};
    port.partner.state = Defaulted;
    port.rings.reset(&member);

    member.linkDropped = false;
    member.lacpPort = &port;
    member.lacpActive = true;
}

bool isFree(const Rv8023adPort& port)
{
    return port.member == nullptr;
}

bool allPortsFree()
{
    SpinGuard guard(lacpLock);
    return std::all_of(std::begin(ports), std::end(ports), isFree);
}

void beginRemoval(Rv8023adPort& port)
{
    SpinGuard guard(lacpLock);
    port.member->lacpActive = false;
    port.deleting = true;
}

bool freeIfRemoved(Rv8023adPort& port)
{
    SpinGuard guard(lacpLock);
    if (port.removal.state != RemovalState::Removed)
        return false;
    port.member->lacpPort = nullptr;
    port.rings.reset(nullptr);
    static_cast<LacpVariables&>(port) = {};
    return true;
}

} // namespace

void rv8023adInit()
{
    keyCounter = 0;
    tickTimer.initialize(rv8023adTick, tickMilliseconds);
}

Rv8023adTeam* rv8023adTeamAdd(const MacAddress& system, LacpMode mode)
{
    Owned<Rv8023adTeam> block = allocate<Rv8023adTeam>();
    if (block) {
        block->system = system;
        block->mode = mode;
        block->key = ++keyCounter % keyModulus;
    }
    return block.release();
}

void rv8023adTeamDel(Rv8023adTeam& block)
{
    PoolDeleter()(&block);
    if (allPortsFree())
        tickTimer.stop();
}

NDIS_STATUS rv8023adPortAdd(Rv8023adTeam& block, const MacAddress& source, RvBind& member)
{
    SpinGuard guard(lacpLock);
    Rv8023adPort* port = std::find_if(std::begin(ports), std::end(ports), isFree);
    if (port == std::end(ports)) {
        RV_TRACE(Error, RVDBG_LACP, "no port left for %s", member.traceName.text());
        return NDIS_STATUS_FAILURE;
    }
    setUpPort(*port, block, source, member);
    tickTimer.start();
    return NDIS_STATUS_SUCCESS;
}

void rv8023adPortDel(RvBind& member)
{
    Rv8023adPort* port = member.lacpPort;
    if (!port)
        return;
    beginRemoval(*port);
    rvTeamDistPortDel(*member.team, member);
    waitUntil([&] { return freeIfRemoved(*port); });
    RV_TRACE(Information, RVDBG_LACP, "%s has given up its port", member.traceName.text());
}

void rv8023adProtoRx(RvBind& member, ConstBytes frame)
{
    if (Rv8023adPort* port = member.lacpPort)
        port->rings.queueReceived(member, frame);
}

void rv8023adTxComplete(RvBind& member)
{
    member.lacpPort.load()->rings.completeSend();
}

bool rv8023adPortInfo(RvBind& member, LacpPortInfo& info)
{
    SpinGuard guard(lacpLock);
    const Rv8023adPort* port = member.lacpPort;
    if (!port)
        return false;

    info.portEnabled = port->portEnabled;
    info.lacpEnabled = port->lacpEnabled;
    info.actorAdminState = port->actorAdminState;
    info.actorOperState = port->actor.state;
    info.actorPort = port->actor.port;
    info.actorPortPriority = port->actor.portPriority;
    info.actorAdminKey = info.actorOperKey = port->actor.key;
    info.reserved = 0;
    info.address = port->source;
    info.partnerAdminState = port->partnerAdmin.state;
    info.partnerOperState = port->partner.state;
    info.partnerPort = port->partner.port;
    info.partnerPortPriority = port->partner.portPriority;
    info.partnerAdminKey = port->partnerAdmin.key;
    info.partnerOperKey = port->partner.key;
    info.partnerSystem = port->partner.system;
    return true;
}
