// Requests to the device of an adapter or of a team's virtual adapter. Results are system errors: 0 is success.
#pragma once

#include "common/command_header.h"
#include "common/vendor_oids.h"
#include "win32/unique_resource.h"

#include <windows.h>

/// Each build of the API has its own.
void tkvt_close_device(HANDLE device);

/// A device is not shared: keep it only for the requests at hand.
using Device = UniqueResource<HANDLE, tkvt_close_device>;

/// A failure leaves the owner empty.
DWORD tkvt_open_device(const GUID& adapter, Device& device);

/// The driver reads the buffer, and answers in it.
DWORD tkvt_query_oid(HANDLE device, uint32_t oid, void* buffer, uint32_t length);

/// Fills in the header and sends it with the payload that follows it. A refusal by the status word is a failure too.
DWORD sendCommand(HANDLE device, Command command, CommandHeader* header, uint32_t payloadLength);

template <typename Payload>
DWORD sendCommand(HANDLE device, Command command, CommandRecord<Payload>& record)
{
    return sendCommand(device, command, &record.header, sizeof record.payload);
}
