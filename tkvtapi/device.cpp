#include "tkvtapi/device.h"

#include "tkvtapi/trace.h"
#include "win32/device_path.h"
#include "win32/guid_text.h"

#include <winioctl.h>

namespace {

/// IOCTL_NDIS_QUERY_GLOBAL_STATS
constexpr DWORD queryGlobalStats = CTL_CODE(FILE_DEVICE_PHYSICAL_NETCARD, 0, METHOD_OUT_DIRECT, FILE_ANY_ACCESS);
static_assert(queryGlobalStats == 0x00170002);

bool statesPayloadOffset(Command command)
{
    return command == Command::PciFunctions || command == Command::PartitionBandwidth ||
           command == Command::SwitchCounters;
}

} // namespace

DWORD tkvt_open_device(const GUID& adapter, Device& device)
{
    device.reset();
    const std::wstring path = devicePath(guidToText(adapter));
    HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        tkvt_trace(L"CreateFile failed for %s \n --error = %d\n", path.c_str(), error);
        return error;
    }
    device.reset(handle);
    return ERROR_SUCCESS;
}

DWORD tkvt_query_oid(HANDLE device, uint32_t oid, void* buffer, uint32_t length)
{
    DWORD answered = 0;
    if (!DeviceIoControl(device, queryGlobalStats, &oid, sizeof oid, buffer, length, &answered, nullptr))
        return GetLastError();
    return ERROR_SUCCESS;
}

DWORD sendCommand(HANDLE device, Command command, CommandHeader* header, uint32_t payloadLength)
{
    const uint32_t length = sizeof *header + payloadLength;
    *header = {};
    header->command = command;
    header->address = statesPayloadOffset(command) ? sizeof *header : 0;
    header->length = length;
    header->signature = commandSignature;
    header->payloadLength = payloadLength;
    if (const DWORD error = tkvt_query_oid(device, VendorOid::Command, header, length))
        return error;
    return header->status == commandSucceeded ? ERROR_SUCCESS : ERROR_GEN_FAILURE;
}
