// Reaches an adapter's device as the product does, without the product's code.
#pragma once

#include "common/command_header.h"
#include "common/vendor_oids.h"
#include "win32/device_path.h"
#include "win32/guid_text.h"
#include "win32/handle.h"

#include <winioctl.h>

#include <ntddndis.h>

inline Handle openDevice(const GUID& adapter)
{
    return Handle(CreateFileW(devicePath(guidToText(adapter)).c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
}

/// Nothing when the device does not open or the request fails.
template <typename Record>
std::optional<Record> query(const GUID& adapter, uint32_t oid, Record record = {})
{
    DWORD size = 0;
    if (!DeviceIoControl(openDevice(adapter).get(), IOCTL_NDIS_QUERY_GLOBAL_STATS, &oid, sizeof oid, &record,
                         sizeof record, &size, nullptr))
        return std::nullopt;
    return record;
}

template <typename Payload>
std::optional<Payload> sendCommand(const GUID& adapter, Command command, const Payload& payload = {})
{
    const CommandRecord<Payload> record{{command, 0, 0, sizeof record, 0, 0, commandSignature, sizeof payload},
                                        payload};
    const auto answer = query(adapter, VendorOid::Command, record);
    return answer ? std::optional(answer->payload) : std::nullopt;
}
