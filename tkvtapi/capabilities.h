#pragma once

#include "common/adapter_commands.h"
#include "common/command_header.h"

#include <windows.h>

using CapabilitiesRecord = CommandRecord<tkvt_adapter_caps_t>;

/// Answers 0 or a system error. A failure leaves the record zero: neither CNA, nor partition, nor privileged.
DWORD get_adpter_capabilities(const GUID& adapter, CapabilitiesRecord& record);
