#include "rvim5x/lacp/machines.h"

using namespace LacpState;

namespace {

// In ticks.
constexpr uint32_t shortTimeout = 30;
constexpr uint32_t longTimeout = 900;
constexpr uint32_t fastPeriod = 10;
constexpr uint32_t slowPeriod = 300;
constexpr uint32_t aggregateWait = 10;
constexpr uint32_t removalPatience = 4;

/// What one step of a machine leads to.
enum class Run { Ends, GoesOn };

template <typename State>
Run goTo(Machine<State>& machine, State next)
{
    machine.enter(next);
    return Run::GoesOn;
}

void runMachine(Rv8023adPort& port, Run (*step)(Rv8023adPort&))
{
    while (step(port) == Run::GoesOn) {
    }
}

bool sameSystemAndKey(const LacpEnd& a, const LacpEnd& b)
{
    return a.systemPriority == b.systemPriority && a.system == b.system && a.key == b.key;
}

bool sameEnd(const LacpEnd& a, const LacpEnd& b, uint8_t stateBits)
{
    return sameSystemAndKey(a, b) && a.portPriority == b.portPriority && a.port == b.port &&
           ((a.state ^ b.state) & stateBits) == 0;
}

// The receive machine

void updateSelected(Rv8023adPort& port, const LacpEnd& newPartner)
{
    if (!sameEnd(newPartner, port.partner, Aggregation))
        port.selected = Selection::Unselected;
}

void updateNtt(Rv8023adPort& port, const LacpEnd& partnersViewOfUs)
{
    if (!sameEnd(partnersViewOfUs, port.actor, Activity | ShortTimeout | Aggregation))
        port.needToTransmit = true;
}

void recordDefault(Rv8023adPort& port)
{
    port.partner = port.partnerAdmin;
    port.actor.set(Expired, false);
    port.actor.set(Defaulted, true);
}

void recordPdu(Rv8023adPort& port, const LacpEnd& partner, const LacpEnd& partnersViewOfUs)
{
    const bool maintained = partner.has(Activity) || (port.actor.has(Activity) && partnersViewOfUs.has(Activity));
    const bool matched = sameEnd(partnersViewOfUs, port.actor, Aggregation) || !partner.has(Aggregation);
    const bool inStep = maintained && matched && partner.has(Synchronization);

    port.partner = partner;
    port.partner.set(Synchronization, inStep);
    port.actor.set(Defaulted, false);
    if (inStep)
        port.actor.set(ShortTimeout, false);
}

void processReceived(Rv8023adPort& port)
{
    // Bounded, because the receive path may refill the ring as fast as it is emptied.
    for (uint32_t count = 0; count < FrameRings::capacity; ++count) {
        const auto pdu = port.rings.takeReceived();
        if (!pdu)
            break;
        updateSelected(port, pdu->actor.end);
        updateNtt(port, pdu->partner.end);
        recordPdu(port, pdu->actor.end, pdu->partner.end);
    }
    port.actor.set(Expired, false);
    port.currentWhile.start(port.actor.has(ShortTimeout) ? shortTimeout : longTimeout);
}

void enterReceiveState(Rv8023adPort& port)
{
    switch (port.receive.state) {
    case ReceiveState::Initialize:
        port.selected = Selection::Unselected;
        port.portMoved = false;
        recordDefault(port);
        break;
    case ReceiveState::LacpDisabled:
        port.selected = Selection::Unselected;
        recordDefault(port);
        port.partner.set(Aggregation, false);
        break;
    case ReceiveState::PortDisabled:
        port.partner.set(Synchronization, false);
        break;
    case ReceiveState::Expired:
        port.partner.set(Synchronization, false);
        port.actor.set(Expired | ShortTimeout, true);
        port.currentWhile.start(shortTimeout);
        break;
    case ReceiveState::Defaulted:
        updateSelected(port, port.partnerAdmin);
        recordDefault(port);
        break;
    case ReceiveState::Current:
        break;
    }
}

Run stepReceive(Rv8023adPort& port)
{
    auto& machine = port.receive;
    const bool entered = machine.step();
    if (entered)
        enterReceiveState(port);

    switch (machine.state) {
    case ReceiveState::Initialize:
        return port.begin ? Run::Ends : goTo(machine, ReceiveState::PortDisabled);
    case ReceiveState::PortDisabled:
        if (port.portMoved)
            return goTo(machine, ReceiveState::Initialize);
        if (!port.portEnabled)
            return Run::Ends;
        return goTo(machine, port.lacpEnabled ? ReceiveState::Expired : ReceiveState::LacpDisabled);
    case ReceiveState::LacpDisabled:
        return Run::Ends;
    case ReceiveState::Expired:
        if (entered)
            return Run::Ends;
        if (port.rings.hasReceived())
            return goTo(machine, ReceiveState::Current);
        return port.currentWhile.expired() ? goTo(machine, ReceiveState::Defaulted) : Run::Ends;
    case ReceiveState::Defaulted:
        return port.rings.hasReceived() ? goTo(machine, ReceiveState::Current) : Run::Ends;
    case ReceiveState::Current:
        if (port.rings.hasReceived())
            processReceived(port);
        return port.currentWhile.expired() ? goTo(machine, ReceiveState::Expired) : Run::Ends;
    }
    return Run::Ends;
}

// The periodic transmission machine

Run stepPeriodic(Rv8023adPort& port)
{
    auto& machine = port.periodic;
    const bool entered = machine.step();
    const bool partnerWantsFast = port.partner.has(ShortTimeout);

    switch (machine.state) {
    case PeriodicState::NoPeriodic:
        if (!entered)
            return goTo(machine, PeriodicState::FastPeriodic);
        port.periodicTimer.stop();
        break;
    case PeriodicState::FastPeriodic:
        if (entered)
            port.periodicTimer.start(fastPeriod);
        else if (!partnerWantsFast)
            return goTo(machine, PeriodicState::SlowPeriodic);
        else if (port.periodicTimer.expired())
            return goTo(machine, PeriodicState::PeriodicTx);
        break;
    case PeriodicState::SlowPeriodic:
        if (entered)
            port.periodicTimer.start(slowPeriod);
        else if (port.periodicTimer.expired() || partnerWantsFast)
            return goTo(machine, PeriodicState::PeriodicTx);
        break;
    case PeriodicState::PeriodicTx:
        port.needToTransmit = true;
        machine.enter(partnerWantsFast ? PeriodicState::FastPeriodic : PeriodicState::SlowPeriodic);
        break;
    }
    return Run::Ends;
}

// The selection logic

/// A free aggregator always exists: a team has as many as it can have ports.
Rv8023adAggregator& chooseAggregator(Rv8023adTeam& block, const LacpEnd& partner)
{
    Rv8023adAggregator* firstFree = nullptr;
    for (Rv8023adAggregator& aggregator : block.aggregators) {
        if (!aggregator.ports.empty() && sameSystemAndKey(aggregator.partner, partner))
            return aggregator;
        if (aggregator.ports.empty() && !firstFree)
            firstFree = &aggregator;
    }
    firstFree->partner = partner;
    firstFree->ready = false;
    return *firstFree;
}

void detach(Rv8023adPort& port)
{
    if (Rv8023adAggregator* aggregator = std::exchange(port.aggregator, nullptr))
        aggregator->ports.remove(&port);
}

void select(Rv8023adPort& port)
{
    if (port.aggregator && !sameSystemAndKey(port.aggregator->partner, port.partner))
        detach(port);
    if (!port.actor.has(Aggregation) || !port.partner.has(Aggregation))
        return;
    if (!port.aggregator) {
        port.aggregator = &chooseAggregator(*port.block, port.partner);
        port.aggregator->ports.append(&port);
    }
    port.selected = port.readyN ? Selection::Selected : Selection::Standby;
}

// The mux machine

void enterMuxState(Rv8023adPort& port)
{
    switch (port.mux.state) {
    case MuxState::Detached:
        port.actor.set(Synchronization | Distributing, false);
        detach(port);
        port.needToTransmit = true;
        break;
    case MuxState::Waiting:
        port.waitWhile.start(aggregateWait);
        break;
    case MuxState::Attached:
        port.actor.set(Synchronization, true);
        port.actor.set(Collecting, false);
        port.needToTransmit = true;
        break;
    case MuxState::Collecting:
        port.actor.set(Collecting, true);
        port.actor.set(Distributing, false);
        port.needToTransmit = true;
        break;
    case MuxState::Distributing:
        port.actor.set(Distributing, true);
        break;
    }
}

void stepWaiting(Rv8023adPort& port)
{
    if (port.selected == Selection::Selected && port.aggregator && port.aggregator->ready) {
        port.readyN = false;
        port.mux.enter(MuxState::Attached);
    } else if (port.selected == Selection::Unselected) {
        port.mux.enter(MuxState::Detached);
    } else if (port.waitWhile.expired()) {
        port.readyN = true;
    }
}

Run stepMux(Rv8023adPort& port)
{
    auto& machine = port.mux;
    const bool entered = machine.step();
    if (entered)
        enterMuxState(port);

    const bool selected = port.selected == Selection::Selected;
    const bool mayCollect = selected && port.partner.has(Synchronization);
    const bool mayDistribute = mayCollect && port.partner.has(Collecting);

    switch (machine.state) {
    case MuxState::Detached:
        if (!port.begin && port.selected != Selection::Unselected)
            machine.enter(MuxState::Waiting);
        break;
    case MuxState::Waiting:
        if (!entered)
            stepWaiting(port);
        break;
    case MuxState::Attached:
        if (!selected)
            return goTo(machine, MuxState::Detached);
        return mayCollect ? goTo(machine, MuxState::Collecting) : Run::Ends;
    case MuxState::Collecting:
        if (mayDistribute)
            return goTo(machine, MuxState::Distributing);
        return mayCollect ? Run::Ends : goTo(machine, MuxState::Attached);
    case MuxState::Distributing:
        return mayDistribute ? Run::Ends : goTo(machine, MuxState::Collecting);
    }
    return Run::Ends;
}

// The removal machine

Run stepRemoval(Rv8023adPort& port)
{
    auto& machine = port.removal;
    const bool entered = machine.step();
    const bool outOfPatience = machine.steps >= removalPatience;

    switch (machine.state) {
    case RemovalState::Unselecting:
        if (entered)
            port.selected = Selection::Unselected;
        else if (port.mux.state == MuxState::Detached)
            return goTo(machine, RemovalState::TellingPartner);
        else if (outOfPatience)
            return goTo(machine, RemovalState::Draining);
        break;
    case RemovalState::TellingPartner:
        return !port.needToTransmit || outOfPatience ? goTo(machine, RemovalState::Draining) : Run::Ends;
    case RemovalState::Draining:
        port.begin = true;
        detach(port);
        return port.rings.allSendsCompleted() ? goTo(machine, RemovalState::Removed) : Run::Ends;
    case RemovalState::Removed:
        break;
    }
    return Run::Ends;
}

} // namespace

void rv8023adPortStatus(Rv8023adPort& port)
{
    // A link that has come back since the last tick has still cost the member its place in the distribution.
    const bool dropped = port.member->linkDropped.exchange(false);
    const bool wasEnabled = std::exchange(port.portEnabled, !dropped && isUp(*port.member));
    if (wasEnabled && !port.portEnabled)
        port.selected = Selection::Unselected;
}

void rv8023adRxStmc(Rv8023adPort& port)
{
    const bool disabled = !port.portEnabled && !port.portMoved;
    const ReceiveState forced = port.begin ? ReceiveState::Initialize
                                : disabled ? ReceiveState::PortDisabled
                                           : port.receive.state;
    if (forced != port.receive.state)
        port.receive.enter(forced);
    runMachine(port, stepReceive);
}

void rv8023adSelectionLogic(Rv8023adPort& port)
{
    if (port.deleting)
        return;
    // The mux machine may have detached a port on the very tick on which it was selected.
    if (port.selected != Selection::Selected || !port.aggregator)
        select(port);
    if (Rv8023adAggregator* aggregator = port.aggregator)
        aggregator->ready |= std::any_of(aggregator->ports.begin(), aggregator->ports.end(),
                                         [](const LacpVariables* other) { return other->readyN; });
}

void rv8023adMuxStmc(Rv8023adPort& port)
{
    if (port.begin)
        port.mux.enter(MuxState::Detached);
    runMachine(port, stepMux);
}

void rv8023adPeriodicTxStmc(Rv8023adPort& port)
{
    const bool bothPassive = !port.actor.has(Activity) && !port.partner.has(Activity);
    if (port.begin || !port.lacpEnabled || !port.portEnabled || bothPassive)
        port.periodic.enter(PeriodicState::NoPeriodic);
    runMachine(port, stepPeriodic);
}

void rv8023adPortRemoveStmc(Rv8023adPort& port)
{
    runMachine(port, stepRemoval);
}
