// One card of the maker's current family: what its functions share, and the command records that its driver answers.
#pragma once

#include "common/adapter_commands.h"
#include "common/command_header.h"
#include "common/partition_settings.h"
#include "lab/adapter/spi_flash.h"

#include <optional>
#include <span>

namespace lab {

enum class Direction { Sent, Received };

struct FunctionCounters {
    PortCounters sent;
    PortCounters received;
    SwitchCounterBlock throughSwitch;
};

/// The address that the factory gives to a function of the card with this serial number.
MacAddress permanentAddressOf(uint32_t serial, uint32_t function);

/// Not safe for threads: its owner holds one lock around it.
class Card {
public:
    /// A plain adapter: one network function and no flash.
    explicit Card(uint32_t serial);
    /// A converged card, which takes its functions and their bandwidth from its flash.
    Card(uint32_t serial, std::span<uint8_t> flashCells);

    PciFunctionType typeOf(uint32_t function) const;
    /// Null for a plain adapter.
    SpiFlash* flash() { return m_flash ? &*m_flash : nullptr; }

    FunctionCounters& counters(uint32_t function) { return m_functions.at(function).counters; }
    void countFrame(uint32_t function, Direction direction, std::span<const uint8_t> frame);

    /// Answers, in place, a command record sent to one of the functions. False when the request is to fail. A register
    /// or flash access that fails is no failed request: it says so in the record's status.
    bool answer(uint32_t function, std::span<uint8_t> record);

private:
    struct Function {
        Personality personality = Personality::None;
        uint32_t minBandwidth = 0;
        uint32_t maxBandwidth = 0;
        FunctionCounters counters{};
    };

    bool isPartitioned(uint32_t port) const;
    bool hasStorage(uint32_t port) const;
    bool access(CommandHeader& header);
    bool answerPayload(uint32_t function, Command command, std::span<uint8_t> payload);
    bool fill(uint32_t function, tkvt_adapter_caps_t& capabilities) const;
    bool fill(uint32_t function, tkvt_pci_cfg_t& configuration) const;
    bool fill(uint32_t function, tkvt_npar_cfg_t& bandwidth);
    bool fill(uint32_t function, PortStatistics& statistics) const;
    bool fill(uint32_t function, SwitchCounters& counters) const;
    bool setBandwidth(const tkvt_npar_cfg_t& request);

    uint32_t m_serial;
    std::optional<SpiFlash> m_flash;
    std::array<Function, maxPciFunctions> m_functions;
};

} // namespace lab
