// Works the running lab machine from a Windows program of either width: the hands of a person in the server room,
// and the parts of Windows that start and stop bindings.
//
// Every call returns once it has taken effect. It throws std::runtime_error when no machine answers or, unless it
// says otherwise, when the GUID names nothing.
#pragma once

#include "common/adapter_commands.h"
#include "common/command_header.h"
#include "lab/adapter/flash_state.h"
#include "lab/machine/records.h"

#include <span>
#include <string_view>
#include <vector>

namespace lab {

/// Network and storage functions, in the order of the hardware file.
std::vector<PciDevice> pciDevices();
/// The network functions of one kind of card.
std::vector<PciDevice> adaptersOf(CardKind kind);
/// The virtual adapters that run.
std::vector<VirtualAdapterState> virtualAdapters();
/// Everything that the teaming driver has logged since the machine started.
std::vector<DriverEvent> driverEvents();
/// How often the driver has broken a rule of NDIS; machine.log says how.
uint32_t driverFaults();
/// Since the hardware last started. Wine's GetTickCount counts from the start of the computer that it runs on.
uint32_t uptimeMilliseconds();

/// Calls the driver's unload handler. What it leaves behind counts among its faults.
void unloadDriver();
/// Offers the adapter to the teaming protocol. True when it is bound afterwards; a disabled adapter is not.
bool bindAdapter(const GUID& adapter);
/// Does nothing when the adapter is not bound.
void unbindAdapter(const GUID& adapter);
/// Sends NetEventReconfigure to the teaming protocol.
void reconfigure();
/// Halts a virtual adapter. Does nothing when it does not run.
void removeVirtualAdapter(const GUID& virtualAdapter);

void pullCable(const GUID& adapter);
void plugCable(const GUID& adapter);
/// A disabled adapter is unbound and has no device.
void disableAdapter(const GUID& adapter);
void enableAdapter(const GUID& adapter);

/// Sends test frames down a virtual adapter, each to another station.
void sendFrames(const GUID& virtualAdapter, uint32_t count);
/// Lets test frames arrive on an adapter's cable. VLAN id 0 stands for untagged.
void injectFrames(const GUID& adapter, const MacAddress& destination, uint32_t vlanId, uint32_t count);
FrameCounts frameCounts(const GUID& adapterOrVirtual);
/// The background traffic that keeps all counters moving. It runs from the start.
void setTrickle(bool running);
void setCounters(const GUID& adapter, const PortCounters& sent, const PortCounters& received,
                 const SwitchCounterBlock& throughSwitch);

/// The adapter answers the command `successes` more times, and then fails every request that carries it.
void failCommand(const GUID& adapter, Command command, uint32_t successes = 0);
/// The adapter's device answers `requests` more requests; then it fails all of them and no longer opens.
/// pciDevices() still lists it, as Windows does for a moment after a surprise removal.
void vanish(const GUID& adapter, uint32_t requests = 0);
void setFlashFault(const GUID& adapter, FlashFault fault);
/// Ends these faults on every adapter, and frees the flash semaphores.
void clearFaults();

/// Reach the flash of the adapter's card directly, past semaphore, protection and erasing.
std::vector<uint8_t> readFlash(const GUID& adapter, uint32_t address = 0, uint32_t size = flashSize);
void writeFlash(const GUID& adapter, uint32_t address, std::span<const uint8_t> bytes);
FlashState flashState(const GUID& adapter);

/// Unbinds everything, powers the cards off and on, and binds what the registry says. The cards come up as their
/// flash describes, without faults and with their cables in. Wine itself runs on: see `scripts/lab --restart`.
void powerCycleCards();
/// The same, after which Windows learns of the devices that have come and gone. For 64-bit programs.
void restartHardware();
/// The same with new cards, described as in a hardware file (hardware_file.h), whose flash is as from the factory.
void replaceHardware(std::string_view description);

} // namespace lab
