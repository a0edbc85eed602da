// An adapter, physical or virtual, by its two names and as user mode reaches it.
#pragma once

#include "lab/machine/kernel_device.h"
#include "lab/ndis/types.h"

#include <guiddef.h>

namespace lab {

inline std::wstring toWide(const Text& text)
{
    return {text.begin(), text.end()};
}

inline Text toText(const std::wstring& text)
{
    return {text.begin(), text.end()};
}

/// "\Device\{GUID}", and back; a name without a GUID gives zeros.
Text deviceNameOf(const GUID& adapter);
GUID guidOf(const Text& deviceName);

/// "\\.\{GUID}", which turns IOCTL_NDIS_QUERY_GLOBAL_STATS into a query.
class AdapterDevice : KernelDevice {
public:
    AdapterDevice(const GUID& adapter, std::function<Status(Request&)> answer);
};

} // namespace lab
