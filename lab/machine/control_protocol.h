// How the control client (control.h) talks to the machine's control device.
//
// The input is a ControlRequest followed by the operation's data, and the output is its answer.
#pragma once

#include <guiddef.h>

#include <cstdint>

namespace lab {

inline constexpr wchar_t controlDeviceName[] = L"LabMachine";
/// FILE_DEVICE_UNKNOWN, function 0x800, METHOD_BUFFERED, FILE_ANY_ACCESS.
inline constexpr uint32_t controlIoctl = 0x00222000;

enum class Operation : uint32_t {
    ListDevices,
    ListVirtualAdapters,
    ListEvents,
    CountDriverFaults,
    GetUptime,
    UnloadDriver,
    Bind,
    Unbind,
    Reconfigure,
    RemoveVirtualAdapter,
    SetCable,
    SetEnabled,
    SendFrames,
    InjectFrames,
    CountFrames,
    SetTrickle,
    SetCounters,
    FailCommand,
    Vanish,
    SetFlashFault,
    ClearFaults,
    ReadFlash,
    WriteFlash,
    GetFlashState,
    PowerCycle,
    ReplaceHardware,
};

struct ControlRequest {
    Operation operation;
    GUID adapter{};
    uint32_t value = 0; ///< A switch, command, fault, VLAN id or flash address.
    uint32_t count = 0;
};

} // namespace lab
