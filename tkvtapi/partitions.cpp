// The PCI functions of a converged adapter: their types, their bandwidth shares and their traffic counters.

#include "tkvtapi/device.h"
#include "tkvtapi/tkvtapi.h"
#include "tkvtapi/trace.h"

using enum tkvt_result_t;

namespace {

bool queryPciFunctions(HANDLE device, tkvt_pci_cfg_t& config)
{
    CommandRecord<tkvt_pci_cfg_t> record{};
    record.payload.operation = AdapterOperation::Get;
    if (sendCommand(device, Command::PciFunctions, record) != ERROR_SUCCESS)
        return false;
    config = record.payload;
    return true;
}

/// The mask of the network functions.
bool tkvt_get_function_mask(HANDLE device, uint32_t& mask)
{
    tkvt_pci_cfg_t config{};
    if (!queryPciFunctions(device, config))
        return false;
    mask = 0;
    for (const PciFunctionEntry& entry : config.functions) {
        if (entry.type != PciFunctionType::Nic)
            continue;
        if (entry.function >= maxPciFunctions)
            return false;
        mask |= functionBit(entry.function);
    }
    return true;
}

void takePortCounters(const PortStatistics& port, EswitchStats& stats)
{
    stats.txFrames = port.sent.frames;
    stats.txUnicastFrames = port.sent.unicastFrames;
    stats.txMulticastFrames = port.sent.multicastFrames;
    stats.txBroadcastFrames = port.sent.broadcastFrames;
    stats.txBytes = port.sent.bytes;
    stats.txUnicastBytes = port.sent.unicastBytes;
    stats.txMulticastBytes = port.sent.multicastBytes;
    stats.txBroadcastBytes = port.sent.broadcastBytes;
    stats.rxFrames = port.received.frames;
    stats.rxUnicastFrames = port.received.unicastFrames;
    stats.rxMulticastFrames = port.received.multicastFrames;
    stats.rxBroadcastFrames = port.received.broadcastFrames;
    stats.rxBytes = port.received.bytes;
    stats.rxUnicastBytes = port.received.unicastBytes;
    stats.rxMulticastBytes = port.received.multicastBytes;
    stats.rxBroadcastBytes = port.received.broadcastBytes;
}

void takeSwitchCounters(const SwitchCounterBlock& block, EswitchStats& stats)
{
    stats.txSwitchFrames = block.sentTotal;
    stats.txSwitchLocalFrames = block.sentLocal;
    stats.rxSwitchFrames = block.receivedTotal;
    stats.rxSwitchLocalFrames = block.receivedLocal;
}

} // namespace

tkvt_result_t tkvt_query_pci_config(const GUID* adapter, tkvt_pci_cfg_t* config)
{
    Device device;
    if (tkvt_open_device(*adapter, device) != ERROR_SUCCESS || !queryPciFunctions(device.get(), *config))
        return OidQueryFailed;
    return Success;
}

tkvt_result_t tkvt_get_npar_config(const GUID* adapter, tkvt_npar_cfg_t* config)
{
    Device device;
    uint32_t mask = 0;
    if (tkvt_open_device(*adapter, device) != ERROR_SUCCESS || !tkvt_get_function_mask(device.get(), mask))
        return OidQueryFailed;

    CommandRecord<tkvt_npar_cfg_t> record{};
    record.payload.operation = AdapterOperation::Get;
    record.payload.functionMask = mask;
    for (uint32_t function = 0; function < maxPciFunctions; ++function) {
        if (mask & functionBit(function))
            record.payload.functions[function].function = function;
    }
    if (sendCommand(device.get(), Command::PartitionBandwidth, record) != ERROR_SUCCESS)
        return OidQueryFailed;
    *config = record.payload;
    return Success;
}

tkvt_result_t tkvt_set_npar_config(const GUID* adapter, uint32_t function, uint32_t minimum, uint32_t maximum)
{
    Device device;
    uint32_t mask = 0;
    if (function >= maxPciFunctions || tkvt_open_device(*adapter, device) != ERROR_SUCCESS ||
        !tkvt_get_function_mask(device.get(), mask) || !(mask & functionBit(function)))
        return OidQueryFailed;

    CommandRecord<tkvt_npar_cfg_t> record{};
    record.payload.operation = AdapterOperation::Set;
    record.payload.functionMask = functionBit(function);
    PartitionEntry& entry = record.payload.functions[function];
    entry.function = function;
    entry.minBandwidth = minimum;
    entry.maxBandwidth = maximum;
    return sendCommand(device.get(), Command::PartitionBandwidth, record) == ERROR_SUCCESS ? Success : OidQueryFailed;
}

tkvt_result_t tkvt_get_eswitch_stats(const GUID* adapter, uint32_t functionMask, EswitchStats* stats)
{
    *stats = {};
    if (*adapter == GUID{})
        return Success;

    Device device;
    if (const DWORD error = tkvt_open_device(*adapter, device)) {
        tkvt_trace(L"Failed to open device = 0x%x\n", error);
        return OidQueryFailed;
    }

    CommandRecord<PortStatistics> port{};
    if (const DWORD error = sendCommand(device.get(), Command::PortStatistics, port)) {
        tkvt_trace(L"IOCTL FAILED = 0x%x\n", error);
        return OidQueryFailed;
    }
    takePortCounters(port.payload, *stats);

    CommandRecord<SwitchCounters> counters{};
    counters.payload.operation = AdapterOperation::Get;
    counters.payload.functionMask = functionMask;
    if (sendCommand(device.get(), Command::SwitchCounters, counters) != ERROR_SUCCESS)
        return SwitchStatisticsFailed;
    for (uint32_t function = 0; function < maxPciFunctions; ++function) {
        if ((functionMask & functionNibble(function)) == functionNibble(function))
            takeSwitchCounters(counters.payload.functions[function], *stats);
    }
    return Success;
}
