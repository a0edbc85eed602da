#include "lab/machine/adapter_device.h"

#include "lab/machine/record_bytes.h"
#include "win32/guid_text.h"

#include <winioctl.h>

#include <ntddndis.h>

namespace lab {

Text deviceNameOf(const GUID& adapter)
{
    return toText(L"\\Device\\" + guidToText(adapter));
}

GUID guidOf(const Text& deviceName)
{
    const size_t brace = std::min(deviceName.find(u'{'), deviceName.size());
    return guidFromText(toWide(deviceName.substr(brace))).value_or(GUID{});
}

AdapterDevice::AdapterDevice(const GUID& adapter, std::function<Status(Request&)> answer)
    : KernelDevice(guidToText(adapter), IOCTL_NDIS_QUERY_GLOBAL_STATS,
                   [answer = std::move(answer)](std::span<const uint8_t> input, std::span<uint8_t> output) {
                       Request query{Request::Kind::Query, recordFrom<uint32_t>(input), output};
                       if (answer(query) != statusSuccess)
                           throw std::runtime_error("the query failed");
                       return query.bytesDone;
                   })
{
}

} // namespace lab
