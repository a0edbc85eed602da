/*
 * Joins an adapter model to its card, its registry keywords, its device and its switch port.
 * Frames pass through the hooks that restartAdapter sets: they are counted on the card, and sent
 * ones also reach the switch port. Queries to the device enter at answerDevice, which applies the
 * injected faults before the adapter answers, while answerPrivately supplies what comes from the
 * card. m_state keeps the enabled and link flags across adapter restarts, so a change to it must
 * also be passed on to the adapter or the device.
 */
#include "lab/machine/network_function.h"

#include "lab/machine/frames.h"
#include "lab/machine/record_bytes.h"
#include "lab/machine/registry_layout.h"
#include "win32/guid_text.h"
#include "win32/registry_key.h"

#include <ntddndis.h>

namespace lab {
namespace {

constexpr uint32_t standardFrameSize = 1514;
constexpr uint32_t fullDuplex = 1;
constexpr uint32_t pciGeneration = 2;
constexpr uint32_t pciLanes = 8;

AdapterTraits traitsOf(const PciDevice& device)
{
    const RegistryKey keywords = RegistryKey::open(HKEY_LOCAL_MACHINE, parametersKey(guidToText(device.guid)));
    // The keyword counts the Ethernet header and the MTU does not, so the default of 1514 gives
    // 1500.
    const uint32_t mtu = keywords.readNumber(L"*JumboPacket").value_or(standardFrameSize) - ethernetHeaderSize;
    // A missing *LsoV1IPv4 does not compare equal to 0, so it keeps the default size; a stored 0
    // turns large sends off.
    return {.permanentAddress = device.permanentAddress,
            .directBind = device.isOwn(),
            .linkSpeed = device.kind == CardKind::Foreign ? gigabit : 10 * gigabit,
            .maxFrameSize = mtu,
            .lookahead = mtu,
            .largeSendMaxSize = keywords.readNumber(L"*LsoV1IPv4") == 0U ? 0 : AdapterTraits{}.largeSendMaxSize};
}

} // namespace

NetworkFunction::NetworkFunction(NdisLibrary& ndis, Scheduler& scheduler, InstalledCard& card, const PciDevice& device)
    : m_ndis(ndis), m_scheduler(scheduler), m_card(card), m_state(device),
      m_switchPort(device.bus * maxPciFunctions + device.function)
{
    // The adapter must exist before the device does, because answerDevice passes queries on to it.
    restartAdapter();
    publishDevice();
}

PciDevice NetworkFunction::state() const
{
    PciDevice device = m_state;
    device.bound = m_adapter->isOpen();
    return device;
}

bool NetworkFunction::bind()
{
    // An open adapter is left alone, since a restart would destroy it under the driver. A closed
    // one is replaced first, so that keywords changed since the last bind take effect.
    if (m_state.enabled && !m_adapter->isOpen()) {
        restartAdapter();
        m_ndis.bind(*m_adapter, toText(bindingKey(guidToText(m_state.guid)).substr(servicesKey.size())));
    }
    return m_adapter->isOpen();
}

void NetworkFunction::bindIfConfigured()
{
    if (RegistryKey::open(HKEY_LOCAL_MACHINE, bindingKey(guidToText(m_state.guid))))
        bind();
}

void NetworkFunction::unbind()
{
    m_ndis.unbind(*m_adapter);
}

void NetworkFunction::setEnabled(bool enabled)
{
    m_state.enabled = enabled;
    // The device is published before the bind and withdrawn before the unbind, so it is there for
    // as long as the driver has the adapter open, except while disabling.
    publishDevice();
    if (enabled)
        bindIfConfigured();
    else
        unbind();
}

void NetworkFunction::setCable(bool plugged)
{
    // Kept here as well, because restartAdapter gives the link state to the next adapter.
    m_state.linkUp = plugged;
    m_adapter->setLink(plugged);
}

void NetworkFunction::inject(const Bytes& frame)
{
    // With the cable out the frame is not counted as arrived, but the adapter still gets it and
    // decides for itself.
    if (m_state.linkUp)
        ++m_received;
    m_adapter->receive(frame);
}

void NetworkFunction::receiveLacpdu()
{
    m_adapter->receive(m_switchPort.lacpdu());
}

void NetworkFunction::countOwnTraffic()
{
    // While the driver has the adapter open, the hooks count the real traffic, and this would add
    // to it.
    if (!m_state.enabled || !m_state.linkUp || m_adapter->isOpen())
        return;
    const MacAddress& own = m_state.permanentAddress;
    for (const MacAddress& destination : {stationAddress(0), stationAddress(1), allHostsAddress, broadcastAddress})
        count(Direction::Sent, makeFrame(FrameKind::Trickle, destination, own));
    for (const MacAddress& destination : {own, own, own, allHostsAddress, allHostsAddress, broadcastAddress})
        count(Direction::Received, makeFrame(FrameKind::Trickle, destination, stationAddress(0)));
}

void NetworkFunction::vanish(uint32_t requests)
{
    // Zero withdraws the device at once. With 2, the first query leaves 1, and the second leaves 0
    // and withdraws it. The count then stays at 0, so enabling the adapter does not bring the
    // device back before clearFaults.
    m_requestsUntilVanishing = requests;
    publishDevice();
}

void NetworkFunction::clearFaults()
{
    m_failingCommands.clear();
    m_requestsUntilVanishing.reset();
    // Brings back a device that had vanished, provided the adapter is enabled.
    publishDevice();
}

// An adapter's driver reads its keywords only when it starts.
void NetworkFunction::restartAdapter()
{
    // The hooks belong to the adapter object, so each new one needs them again. They capture this,
    // which is one reason why a NetworkFunction cannot be copied.
    m_adapter = std::make_unique<Adapter>(m_scheduler, deviceNameOf(m_state.guid), traitsOf(m_state));
    m_adapter->onRequest = [this](Request& request) { return answerPrivately(request); };
    m_adapter->onAccept = [this](const Bytes& frame) { count(Direction::Received, frame); };
    m_adapter->onTransmit = [this](const Bytes& frame) {
        count(Direction::Sent, frame);
        m_switchPort.hear(frame);
        if (const auto vlanId = vlanOfTestFrame(frame)) {
            // Stored before the count rises: counts() reads m_sent first, so whoever sees the new
            // count also sees this frame's VLAN or a later one.
            m_lastVlanId = *vlanId;
            ++m_sent;
        }
    };
    m_adapter->setLink(m_state.linkUp);
}

void NetworkFunction::publishDevice()
{
    // Can be called after any change of state: a device that should stay is kept as it is, not
    // opened anew.
    if (!m_state.enabled || m_requestsUntilVanishing == 0u)
        m_device.reset();
    else if (!m_device)
        m_device.emplace(m_state.guid, [this](Request& query) { return answerDevice(query); });
}

Status NetworkFunction::answerDevice(Request& query)
{
    if (m_requestsUntilVanishing)
        vanish(*m_requestsUntilVanishing - 1);
    return isDoomed(query) ? statusFailure : m_adapter->answer(query);
}

bool NetworkFunction::isDoomed(const Request& query)
{
    if (query.oid != VendorOid::Command)
        return false;
    // A buffer too short for the header makes recordFrom throw.
    const auto failing = m_failingCommands.find(recordFrom<CommandHeader>(query.buffer).command);
    if (failing == m_failingCommands.end())
        return false;
    // Successes are used up one by one and the entry stays at 0. With 2, two commands pass, and
    // the third and all later ones fail until clearFaults.
    if (failing->second == 0)
        return true;
    --failing->second;
    return false;
}

std::optional<Status> NetworkFunction::answerPrivately(Request& request)
{
    // An empty result leaves the request to the adapter model.
    if (request.kind != Request::Kind::Query)
        return std::nullopt;
    if (request.oid == OID_GEN_BYTES_XMIT || request.oid == OID_GEN_BYTES_RCV) {
        // The card keeps these totals, so they outlive the adapter that restartAdapter replaces.
        const FunctionCounters counters = m_card.use([&](Card& card) { return card.counters(m_state.function); });
        return answerWith(request,
                          bytesOf((request.oid == OID_GEN_BYTES_XMIT ? counters.sent : counters.received).bytes));
    }
    if (!m_state.isOwn())
        return std::nullopt;

    switch (request.oid) {
    case VendorOid::Duplex:
        return answerWith(request, bytesOf(fullDuplex));
    case VendorOid::PciGeneration:
        return answerWith(request, bytesOf(pciGeneration));
    case VendorOid::PciLanes:
        return answerWith(request, bytesOf(pciLanes));
    case VendorOid::DriverVersion:
        return answerWith(request, bytesOf(m_state.driverVersion));
    case VendorOid::Command:
        // The whole buffer is reported as done even when the card refuses the command.
        request.bytesDone = request.buffer.size();
        return m_card.use([&](Card& card) { return card.answer(m_state.function, request.buffer); }) ? statusSuccess
                                                                                                     : statusFailure;
    default:
        return std::nullopt;
    }
}

void NetworkFunction::count(Direction direction, const Bytes& frame)
{
    m_card.use([&](Card& card) { card.countFrame(m_state.function, direction, frame); });
}

} // namespace lab
