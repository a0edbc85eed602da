/*
 * Runs the simulated machine: its cards, their network functions and the traffic on their cables.
 * A control request enters at answerControl and goes down through perform, performOnAdapter and
 * performOnCard; each passes on what it does not handle, and the last refuses it. A background
 * thread delivers LACPDUs and trickle traffic in rounds. Both paths hold m_mutex while they work,
 * and access to a card's insides also takes that card's own lock. Powering on builds cards and
 * functions anew from the hardware file.
 */
#include "lab/machine/machine.h"

#include "lab/machine/machine_files.h"
#include "lab/machine/record_bytes.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lab {
namespace {

using namespace std::chrono_literals;

constexpr auto networkRound = 500ms;

// Lays the records end to end without a count; an empty list makes an empty answer.
template <typename Record>
Bytes bytesOfList(const std::vector<Record>& list)
{
    const auto* const first = reinterpret_cast<const uint8_t*>(list.data());
    return {first, first + list.size() * sizeof(Record)};
}

template <typename Thing>
Thing& required(Thing* thing)
{
    if (!thing)
        throw std::invalid_argument("no such adapter or flash");
    return *thing;
}

std::span<uint8_t> cellsOf(const SpiFlash& flash, size_t address, size_t size)
{
    // Comparing with what is left, instead of adding address and size, cannot wrap around. At
    // address flashSize only a size of 0 passes.
    if (address > flashSize || size > flashSize - address)
        throw std::out_of_range("beyond the flash");
    return flash.cells().subspan(address, size);
}

// Runs while InstalledCard::use holds the card's lock, so answers are copies and do not refer to
// the card's memory.
Bytes performOnCard(Card& card, uint32_t function, const ControlRequest& request, const Bytes& data)
{
    switch (request.operation) {
    case Operation::SetCounters:
        card.counters(function) = recordFrom<FunctionCounters>(data);
        return {};
    case Operation::SetFlashFault:
        required(card.flash()).setFault(static_cast<FlashFault>(request.value));
        return {};
    case Operation::ReadFlash: {
        const auto cells = cellsOf(required(card.flash()), request.value, request.count);
        return {cells.begin(), cells.end()};
    }
    case Operation::WriteFlash:
        std::ranges::copy(data, cellsOf(required(card.flash()), request.value, data.size()).begin());
        return {};
    case Operation::GetFlashState:
        return bytesOf(required(card.flash()).state());
    default:
        throw std::invalid_argument("unknown operation");
    }
}

Bytes performOnAdapter(NetworkFunction& function, const ControlRequest& request, const Bytes& data)
{
    switch (request.operation) {
    case Operation::Bind:
        return bytesOf(function.bind());
    case Operation::Unbind:
        function.unbind();
        return {};
    case Operation::SetCable:
        function.setCable(request.value != 0);
        return {};
    case Operation::SetEnabled:
        function.setEnabled(request.value != 0);
        return {};
    case Operation::InjectFrames:
        // The sources differ only in their last byte, so frame 256 comes from the same station as
        // frame 0.
        for (uint32_t frame = 0; frame < request.count; ++frame)
            function.inject(
                makeFrame(FrameKind::Test, recordFrom<MacAddress>(data), stationAddress(frame), request.value));
        return {};
    case Operation::CountFrames:
        return bytesOf(function.counts());
    case Operation::FailCommand:
        function.failCommand(static_cast<Command>(request.value), request.count);
        return {};
    case Operation::Vanish:
        function.vanish(request.count);
        return {};
    default:
        return function.card().use(
            [&](Card& card) { return performOnCard(card, function.state().function, request, data); });
    }
}

} // namespace

Machine::Machine()
    : m_ndis(m_host, m_scheduler, Checking::On),
      m_controlDevice(controlDeviceName, controlIoctl, std::bind_front(&Machine::answerControl, this))
{
    m_scheduler.spawn([this] { runNetwork(); });
}

size_t Machine::answerControl(std::span<const uint8_t> input, std::span<uint8_t> output)
{
    const auto request = recordFrom<ControlRequest>(input);
    // Request and data are copied out first, because with a buffered ioctl the answer is written
    // over the same memory.
    const Bytes data(input.begin() + sizeof request, input.end());
    try {
        const std::lock_guard lock(m_mutex);
        const Bytes answer = perform(request, data);
        // An answer that does not fit is cut, not refused: 100 bytes for a buffer of 64 return 64.
        const size_t size = std::min(answer.size(), output.size());
        std::copy_n(answer.begin(), size, output.begin());
        return size;
    } catch (const std::exception& error) {
        // The device passes on a bare failure status, so the reason has to be logged here.
        writeToLog("operation " + std::to_string(static_cast<uint32_t>(request.operation)) + ": " + error.what());
        throw;
    }
}

Bytes Machine::perform(const ControlRequest& request, const Bytes& data)
{
    // The GUID may name a virtual adapter or a card's function. Null is no error yet; only the
    // operations that need a virtual adapter insist on one.
    UpperProtocol* const protocol = m_host.findProtocol(request.adapter);
    switch (request.operation) {
    case Operation::ListDevices:
        return bytesOfList(devices());
    case Operation::ListVirtualAdapters:
        return bytesOfList(virtualAdapters());
    case Operation::ListEvents:
        return bytesOfList(m_host.events());
    case Operation::CountDriverFaults:
        return bytesOf(m_host.faultCount());
    case Operation::GetUptime:
        // Dividing by 1ms gives a plain count, which wraps in 32 bits after about 49.7 days.
        return bytesOf<uint32_t>((std::chrono::steady_clock::now() - m_poweredOn) / 1ms);
    case Operation::Reconfigure:
        m_ndis.reconfigure();
        return {};
    case Operation::UnloadDriver:
        m_ndis.unload();
        return {};
    case Operation::RemoveVirtualAdapter:
        if (protocol)
            protocol->adapter().halt();
        return {};
    case Operation::SendFrames:
        for (uint32_t frame = 0; frame < request.count; ++frame)
            required(protocol).send(FrameKind::Test, stationAddress(frame));
        return {};
    case Operation::SetTrickle:
        m_trickling = request.value != 0;
        return {};
    case Operation::ClearFaults:
        clearFaults();
        return {};
    case Operation::PowerCycle:
        powerOff();
        powerOn();
        return {};
    case Operation::ReplaceHardware:
        replaceHardware({data.begin(), data.end()});
        return {};
    default:
        // CountFrames serves both sorts of GUID: a virtual adapter answers here, and otherwise the
        // request goes on to a card's function.
        if (protocol && request.operation == Operation::CountFrames)
            return bytesOf(protocol->counts());
        return performOnAdapter(required(findFunction(request.adapter)), request, data);
    }
}

void Machine::powerOff()
{
    // Functions go first, since they refer to their cards.
    m_functions.clear();
    m_cards.clear();
}

void Machine::powerOn()
{
    m_poweredOn = std::chrono::steady_clock::now();
    // A missing file reads like an empty one and gives a machine without cards.
    std::ifstream file(hardwareFile);
    for (const CardDescription& description : parseHardware(file)) {
        // The functions made below refer to this card, so adding later cards must not move it.
        InstalledCard& card = m_cards.emplace_back(description);
        for (const PciDevice& device : card.devices()) {
            if (device.deviceClass == DeviceClass::Network)
                m_functions.emplace_back(m_ndis, m_scheduler, card, device).bindIfConfigured();
        }
    }
}

void Machine::replaceHardware(const std::string& description)
{
    // A bad description is refused while the old cards still run.
    std::istringstream text(description);
    parseHardware(text);

    powerOff();
    // Windows does not delete a file while it is mapped, so the cards must be off by now. Finding
    // no files, the new cards start with factory flash.
    std::filesystem::remove_all(flashFolder);
    // The temporary stream closes at the end of this statement, so powerOn reads the whole text.
    std::ofstream(hardwareFile, std::ios::binary) << description;
    powerOn();
}

void Machine::clearFaults()
{
    for (NetworkFunction& function : m_functions)
        function.clearFaults();
    for (InstalledCard& installed : m_cards) {
        installed.use([](Card& card) {
            if (SpiFlash* flash = card.flash())
                flash->setFault(FlashFault::None);
        });
    }
}

std::vector<PciDevice> Machine::devices()
{
    std::vector<PciDevice> all;
    for (const InstalledCard& card : m_cards) {
        for (const PciDevice& device : card.devices()) {
            // The card tells only how its functions start out; where a network function exists,
            // its current state replaces that.
            const NetworkFunction* const function = findFunction(device.guid);
            all.push_back(function ? function->state() : device);
        }
    }
    return all;
}

std::vector<VirtualAdapterState> Machine::virtualAdapters()
{
    std::vector<VirtualAdapterState> running;
    for (UpperProtocol* protocol : m_host.protocols()) {
        if (const auto state = protocol->state())
            running.push_back(*state);
    }
    return running;
}

NetworkFunction* Machine::findFunction(const GUID& adapter)
{
    for (NetworkFunction& function : m_functions) {
        if (function.state().guid == adapter)
            return &function;
    }
    return nullptr;
}

void Machine::runNetwork()
{
    for (uint32_t round = 0;; ++round) {
        // Sleeps without the lock, so that control requests get their turn between rounds.
        m_scheduler.sleep(networkRound);
        const std::lock_guard lock(m_mutex);
        for (NetworkFunction& function : m_functions)
            function.receiveLacpdu();
        if (m_trickling)
            trickle(round);
    }
}

void Machine::trickle(uint32_t round)
{
    for (NetworkFunction& function : m_functions)
        function.countOwnTraffic();

    for (UpperProtocol* protocol : m_host.protocols()) {
        if (!protocol->adapter().isRunning())
            continue;
        // The frame and its reply share a station, like an exchange with one other computer. The
        // station changes with each round and repeats after 256.
        protocol->send(FrameKind::Trickle, stationAddress(round));
        const Bytes reply =
            makeFrame(FrameKind::Trickle, protocol->address(), stationAddress(round), protocol->vlanId());
        // Each adapter's address filter decides whether the frame is for it.
        for (NetworkFunction& function : m_functions)
            function.adapter().receive(reply);
    }
}

} // namespace lab

/// Called by labbus.sys. False when the machine cannot start.
extern "C" bool LabStartMachine(_DRIVER_OBJECT* driver)
{
    try {
        // Comes first, because the machine's control device needs the driver object as its owner.
        lab::serveDevices(*driver);
        // Never destroyed: Wine ends a service's threads before it runs destructors, which would wait for them.
        new lab::Machine;
        return true;
    } catch (const std::exception& error) {
        lab::writeToLog(error.what());
        return false;
    }
}
