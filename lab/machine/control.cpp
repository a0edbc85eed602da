#include "lab/machine/control.h"

#include "lab/adapter/card.h"
#include "lab/machine/control_protocol.h"
#include "lab/machine/device_setup.h"
#include "win32/device_path.h"
#include "win32/handle.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace lab {
namespace {

using Bytes = std::span<const std::byte>;

constexpr size_t firstListCapacity = 64;

Handle openControlDevice()
{
    const std::wstring path = devicePath(controlDeviceName);
    Handle device(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr));
    if (!device)
        throw std::runtime_error("no lab machine is running");
    return device;
}

/// Answers with up to `capacity` records; the machine cuts a longer list.
template <typename Record>
std::vector<Record> ask(const ControlRequest& request, size_t capacity, Bytes data = {})
{
    const Bytes head = std::as_bytes(std::span(&request, 1));
    std::vector<std::byte> input(head.size() + data.size());
    std::ranges::copy(data, std::ranges::copy(head, input.begin()).out);

    std::vector<Record> answer(capacity);
    DWORD size = 0;
    if (!DeviceIoControl(openControlDevice().get(), controlIoctl, input.data(), input.size(), answer.data(),
                         capacity * sizeof(Record), &size, nullptr))
        throw std::runtime_error("the lab machine refused operation " +
                                 std::to_string(static_cast<uint32_t>(request.operation)) + "; see its machine.log");
    answer.resize(size / sizeof(Record));
    return answer;
}

template <typename Record>
Record askOne(const ControlRequest& request)
{
    return ask<Record>(request, 1).at(0);
}

template <typename Record>
std::vector<Record> askList(Operation operation)
{
    for (size_t capacity = firstListCapacity;; capacity *= 2) {
        if (auto list = ask<Record>({operation}, capacity); list.size() < capacity)
            return list;
    }
}

void tell(const ControlRequest& request, Bytes data = {})
{
    ask<std::byte>(request, 0, data);
}

} // namespace

std::vector<PciDevice> pciDevices()
{
    return askList<PciDevice>(Operation::ListDevices);
}

std::vector<PciDevice> adaptersOf(CardKind kind)
{
    std::vector<PciDevice> devices = pciDevices();
    std::erase_if(devices, [kind](const PciDevice& device) {
        return device.kind != kind || device.deviceClass != DeviceClass::Network;
    });
    return devices;
}

std::vector<VirtualAdapterState> virtualAdapters()
{
    return askList<VirtualAdapterState>(Operation::ListVirtualAdapters);
}

std::vector<DriverEvent> driverEvents()
{
    return askList<DriverEvent>(Operation::ListEvents);
}

uint32_t driverFaults()
{
    return askOne<uint32_t>({Operation::CountDriverFaults});
}

uint32_t uptimeMilliseconds()
{
    return askOne<uint32_t>({Operation::GetUptime});
}

void unloadDriver()
{
    tell({Operation::UnloadDriver});
}

bool bindAdapter(const GUID& adapter)
{
    return askOne<uint8_t>({Operation::Bind, adapter}) != 0;
}

void unbindAdapter(const GUID& adapter)
{
    tell({Operation::Unbind, adapter});
}

void reconfigure()
{
    tell({Operation::Reconfigure});
}

void removeVirtualAdapter(const GUID& virtualAdapter)
{
    tell({Operation::RemoveVirtualAdapter, virtualAdapter});
}

void pullCable(const GUID& adapter)
{
    tell({Operation::SetCable, adapter, false});
}

void plugCable(const GUID& adapter)
{
    tell({Operation::SetCable, adapter, true});
}

void disableAdapter(const GUID& adapter)
{
    tell({Operation::SetEnabled, adapter, false});
}

void enableAdapter(const GUID& adapter)
{
    tell({Operation::SetEnabled, adapter, true});
}

void sendFrames(const GUID& virtualAdapter, uint32_t count)
{
    tell({.operation = Operation::SendFrames, .adapter = virtualAdapter, .count = count});
}

void injectFrames(const GUID& adapter, const MacAddress& destination, uint32_t vlanId, uint32_t count)
{
    tell({Operation::InjectFrames, adapter, vlanId, count}, std::as_bytes(std::span(destination)));
}

FrameCounts frameCounts(const GUID& adapterOrVirtual)
{
    return askOne<FrameCounts>({Operation::CountFrames, adapterOrVirtual});
}

void setTrickle(bool running)
{
    tell({.operation = Operation::SetTrickle, .value = running});
}

void setCounters(const GUID& adapter, const PortCounters& sent, const PortCounters& received,
                 const SwitchCounterBlock& throughSwitch)
{
    const FunctionCounters values{sent, received, throughSwitch};
    tell({Operation::SetCounters, adapter}, std::as_bytes(std::span(&values, 1)));
}

void failCommand(const GUID& adapter, Command command, uint32_t successes)
{
    tell({Operation::FailCommand, adapter, static_cast<uint32_t>(command), successes});
}

void vanish(const GUID& adapter, uint32_t requests)
{
    tell({.operation = Operation::Vanish, .adapter = adapter, .count = requests});
}

void setFlashFault(const GUID& adapter, FlashFault fault)
{
    tell({Operation::SetFlashFault, adapter, static_cast<uint32_t>(fault)});
}

void clearFaults()
{
    tell({Operation::ClearFaults});
}

std::vector<uint8_t> readFlash(const GUID& adapter, uint32_t address, uint32_t size)
{
    return ask<uint8_t>({Operation::ReadFlash, adapter, address, size}, size);
}

void writeFlash(const GUID& adapter, uint32_t address, std::span<const uint8_t> bytes)
{
    tell({Operation::WriteFlash, adapter, address}, std::as_bytes(bytes));
}

FlashState flashState(const GUID& adapter)
{
    return askOne<FlashState>({Operation::GetFlashState, adapter});
}

void powerCycleCards()
{
    tell({Operation::PowerCycle});
}

void restartHardware()
{
    powerCycleCards();
    installDevices();
}

void replaceHardware(std::string_view description)
{
    tell({Operation::ReplaceHardware}, std::as_bytes(std::span(description)));
    installDevices();
}

} // namespace lab
