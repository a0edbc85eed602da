#include "lab/adapter/card.h"

#include "lab/adapter/flash_image.h"

#include <algorithm>
#include <cstring>

namespace lab {
namespace {

constexpr uint32_t fullBandwidth = 100;
constexpr uint32_t privilegedFunction = 0;
constexpr uint32_t modelId = 0x7E2D;

bool isAccess(Command command)
{
    return command == Command::ReadRegister || command == Command::WriteRegister || command == Command::ReadFlashWord ||
           command == Command::WriteFlashWord;
}

/// Lets `change` work on an aligned copy of the record that `bytes` starts with.
template <typename Record, typename Change>
bool inPlace(std::span<uint8_t> bytes, Change change)
{
    Record record;
    if (bytes.size() < sizeof record)
        return false;
    std::memcpy(&record, bytes.data(), sizeof record);
    const bool succeeded = change(record);
    std::memcpy(bytes.data(), &record, sizeof record);
    return succeeded;
}

void count(PortCounters& counters, std::span<const uint8_t> frame)
{
    MacAddress destination{};
    std::copy_n(frame.begin(), destination.size(), destination.begin());
    const auto add = [&](uint64_t& frames, uint64_t& bytes) {
        ++frames;
        bytes += frame.size();
    };

    add(counters.frames, counters.bytes);
    if (!isGroupAddress(destination))
        add(counters.unicastFrames, counters.unicastBytes);
    else if (std::ranges::all_of(destination, [](uint8_t byte) { return byte == UINT8_MAX; }))
        add(counters.broadcastFrames, counters.broadcastBytes);
    else
        add(counters.multicastFrames, counters.multicastBytes);
}

} // namespace

MacAddress permanentAddressOf(uint32_t serial, uint32_t function)
{
    return {0x02, 0x7E, 0x2D, 0x00, static_cast<uint8_t>(serial), static_cast<uint8_t>(function)};
}

Card::Card(uint32_t serial) : m_serial(serial)
{
    m_functions[0] = {Personality::Nic, fullBandwidth, fullBandwidth};
}

Card::Card(uint32_t serial, std::span<uint8_t> flashCells) : m_serial(serial), m_flash(flashCells)
{
    std::ranges::transform(readPartitionSettings(flashCells), m_functions.begin(), [](const FunctionSettings& stored) {
        return Function{stored.personality, stored.minBandwidth, stored.maxBandwidth};
    });
}

PciFunctionType Card::typeOf(uint32_t function) const
{
    switch (m_functions.at(function).personality) {
    case Personality::Nic:
    case Personality::NicPartition:
        return PciFunctionType::Nic;
    case Personality::Fcoe:
        return PciFunctionType::Fcoe;
    case Personality::Iscsi:
        return PciFunctionType::Iscsi;
    default:
        return PciFunctionType::None;
    }
}

void Card::countFrame(uint32_t function, Direction direction, std::span<const uint8_t> frame)
{
    FunctionCounters& all = counters(function);
    const bool sent = direction == Direction::Sent;
    count(sent ? all.sent : all.received, frame);
    ++(sent ? all.throughSwitch.sentTotal : all.throughSwitch.receivedTotal);
    // The switch copies a group frame to and from the port's other functions.
    if (isGroupAddress({frame[0]}))
        ++(sent ? all.throughSwitch.sentLocal : all.throughSwitch.receivedLocal);
}

bool Card::answer(uint32_t function, std::span<uint8_t> record)
{
    return inPlace<CommandHeader>(record, [&](CommandHeader& header) {
        const std::span<uint8_t> payload = record.subspan(sizeof header);
        if (header.signature != commandSignature || header.payloadLength > payload.size())
            return false;
        const bool succeeded = isAccess(header.command)
                                   ? access(header)
                                   : answerPayload(function, header.command, payload.first(header.payloadLength));
        header.status = succeeded ? commandSucceeded : commandFailed;
        return succeeded || isAccess(header.command);
    });
}

bool Card::isPartitioned(uint32_t port) const
{
    for (uint32_t function = port; function < maxPciFunctions; function += portsPerCard) {
        if (m_functions[function].personality == Personality::NicPartition)
            return true;
    }
    return false;
}

bool Card::hasStorage(uint32_t port) const
{
    return typeOf(functionOf(port, FunctionRole::Iscsi)) == PciFunctionType::Iscsi ||
           typeOf(functionOf(port, FunctionRole::Fcoe)) == PciFunctionType::Fcoe;
}

bool Card::access(CommandHeader& header)
{
    const bool isRegister = header.command == Command::ReadRegister || header.command == Command::WriteRegister;
    const bool validWidth = header.length == sizeof(uint32_t) || (isRegister && header.length == sizeof(uint64_t));
    if (!m_flash && header.command == Command::ReadRegister) {
        // As on a PCI bus, an address with nothing behind it reads as all ones.
        header.data = ~uint64_t{0};
        return true;
    }
    if (!m_flash || !validWidth)
        return false;

    const auto data = static_cast<uint32_t>(header.data);
    if (header.command == Command::WriteRegister)
        return m_flash->writeRegister(header.address, data);
    if (header.command == Command::WriteFlashWord)
        return m_flash->programWord(header.address, data);
    const auto value = isRegister ? m_flash->readRegister(header.address) : m_flash->readWord(header.address);
    header.data = value.value_or(0);
    return value.has_value();
}

bool Card::answerPayload(uint32_t function, Command command, std::span<uint8_t> payload)
{
    const auto fillRecord = [&](auto& record) { return fill(function, record); };
    switch (command) {
    case Command::Capabilities:
        return inPlace<tkvt_adapter_caps_t>(payload, fillRecord);
    case Command::PciFunctions:
        return inPlace<tkvt_pci_cfg_t>(payload, fillRecord);
    case Command::PartitionBandwidth:
        return inPlace<tkvt_npar_cfg_t>(payload, fillRecord);
    case Command::PortStatistics:
        return inPlace<PortStatistics>(payload, fillRecord);
    case Command::SwitchCounters:
        return inPlace<SwitchCounters>(payload, fillRecord);
    default:
        return false;
    }
}

bool Card::fill(uint32_t function, tkvt_adapter_caps_t& capabilities) const
{
    const uint32_t port = portOf(function);
    capabilities.partition = isPartitioned(port);
    capabilities.cna = !isPartitioned(port) && hasStorage(port);
    capabilities.adapterId = modelId;
    capabilities.adapterSerial = m_serial;
    capabilities.privileged = m_flash && function == privilegedFunction;
    return true;
}

bool Card::fill(uint32_t, tkvt_pci_cfg_t& configuration) const
{
    for (uint32_t function = 0; function < maxPciFunctions; ++function) {
        PciFunctionEntry& entry = configuration.functions[function];
        entry.type = typeOf(function);
        entry.function = function;
        entry.minBandwidth = m_functions[function].minBandwidth;
        entry.maxBandwidth = m_functions[function].maxBandwidth;
        entry.address = permanentAddressOf(m_serial, function);
        entry.port = portOf(function);
    }
    return configuration.operation == AdapterOperation::Get;
}

bool Card::fill(uint32_t, tkvt_npar_cfg_t& bandwidth)
{
    if (bandwidth.operation == AdapterOperation::Set)
        return setBandwidth(bandwidth);
    for (uint32_t function = 0; function < maxPciFunctions; ++function) {
        if ((bandwidth.functionMask & functionBit(function)) == 0)
            continue;
        PartitionEntry& entry = bandwidth.functions[function];
        entry.port = portOf(function);
        entry.minBandwidth = m_functions[function].minBandwidth;
        entry.maxBandwidth = m_functions[function].maxBandwidth;
    }
    return bandwidth.operation == AdapterOperation::Get;
}

bool Card::fill(uint32_t function, PortStatistics& statistics) const
{
    statistics.sent = m_functions[function].counters.sent;
    statistics.received = m_functions[function].counters.received;
    return true;
}

bool Card::fill(uint32_t, SwitchCounters& counters) const
{
    for (uint32_t function = 0; function < maxPciFunctions; ++function) {
        if ((counters.functionMask & functionNibble(function)) == functionNibble(function))
            counters.functions[function] = m_functions[function].counters.throughSwitch;
    }
    return counters.operation == AdapterOperation::Get;
}

bool Card::setBandwidth(const tkvt_npar_cfg_t& request)
{
    auto changed = m_functions;
    for (uint32_t function = 0; function < maxPciFunctions; ++function) {
        const PartitionEntry& entry = request.functions[function];
        if ((request.functionMask & functionBit(function)) == 0)
            continue;
        if (typeOf(function) != PciFunctionType::Nic || entry.function != function ||
            entry.minBandwidth > entry.maxBandwidth || entry.maxBandwidth > fullBandwidth)
            return false;
        changed[function].minBandwidth = entry.minBandwidth;
        changed[function].maxBandwidth = entry.maxBandwidth;
    }
    m_functions = changed;
    return true;
}

} // namespace lab
