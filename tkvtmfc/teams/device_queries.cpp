#include <winsock2.h>

#include "tkvtmfc/teams/device_queries.h"

#include "tkvtapi/device.h"
#include "win32/fixed_text.h"
#include "win32/guid_text.h"

#include <iphlpapi.h>
#include <ntddndis.h>

#include <limits>
#include <span>
#include <vector>

namespace {

using TeamInfoCommand = CommandRecord<TeamInfoReply>;
using MemberInfoCommand = CommandRecord<MemberBindInfo>;

/// The driver answers for a team through any of its virtual adapters.
Device OpenTeamDevice(const TeamRecord& team)
{
    Device device;
    for (const VirtualRecord& virtualAdapter : team.virtuals) {
        if (tkvt_open_device(virtualAdapter.guid, device) == ERROR_SUCCESS)
            break;
    }
    return device;
}

template <typename Number>
std::optional<Number> queryNumber(const Device& device, uint32_t oid)
{
    Number number = 0;
    if (tkvt_query_oid(device.get(), oid, &number, sizeof number) != ERROR_SUCCESS ||
        number == std::numeric_limits<Number>::max())
        return std::nullopt;
    return number;
}

std::vector<IP_ADAPTER_INFO> ipAdapters()
{
    std::vector<IP_ADAPTER_INFO> buffer(1);
    ULONG size = sizeof(IP_ADAPTER_INFO);
    ULONG result = GetAdaptersInfo(buffer.data(), &size);
    if (result == ERROR_BUFFER_OVERFLOW) {
        buffer.resize(size / sizeof(IP_ADAPTER_INFO) + 1);
        result = GetAdaptersInfo(buffer.data(), &size);
    }
    if (result != ERROR_SUCCESS)
        buffer.clear();
    return buffer;
}

} // namespace

std::optional<AdapterOidInfo> QueryAdapterOids(const GUID& adapter)
{
    Device device;
    if (tkvt_open_device(adapter, device) != ERROR_SUCCESS)
        return std::nullopt;

    AdapterOidInfo info;
    info.linkSpeed = queryNumber<uint64_t>(device, OID_GEN_LINK_SPEED);
    info.duplex = queryNumber<uint32_t>(device, VendorOid::Duplex);
    info.pciGeneration = queryNumber<uint32_t>(device, VendorOid::PciGeneration);
    info.pciLanes = queryNumber<uint32_t>(device, VendorOid::PciLanes);
    info.mediaState = queryNumber<uint32_t>(device, OID_GEN_MEDIA_CONNECT_STATUS);
    if (MacAddress address{};
        tkvt_query_oid(device.get(), OID_802_3_PERMANENT_ADDRESS, &address, sizeof address) == ERROR_SUCCESS)
        info.permanentAddress = address;
    info.bytesSent = queryNumber<uint64_t>(device, OID_GEN_BYTES_XMIT);
    info.bytesReceived = queryNumber<uint64_t>(device, OID_GEN_BYTES_RCV);
    return info;
}

std::unique_ptr<TeamInfoReply> queryTeamInfo(const TeamRecord& team)
{
    const Device device = OpenTeamDevice(team);
    if (!device)
        return nullptr;
    const auto record = std::make_unique<TeamInfoCommand>();
    sendCommand(device.get(), Command::TeamInfo, *record);
    return std::make_unique<TeamInfoReply>(record->payload);
}

std::optional<MemberBindInfo> QueryMemberBindInfo(const TeamRecord& team, const GUID& adapter)
{
    MemberInfoCommand record{};
    std::ranges::copy(guidToText(adapter), record.payload.guidName);
    const Device device = OpenTeamDevice(team);
    if (!device || sendCommand(device.get(), Command::MemberInfo, record) != ERROR_SUCCESS)
        return std::nullopt;
    return record.payload;
}

bool describes(const MemberBindInfo& entry, const GUID& adapter)
{
    return std::ranges::equal(textOf(entry.guidName), guidToText(adapter));
}

const MemberBindInfo* findMember(const TeamInfoReply& reply, const GUID& adapter)
{
    for (const MemberBindInfo& entry : std::span(reply.members, std::min(reply.memberCount, maxTeamMembers))) {
        if (describes(entry, adapter))
            return &entry;
    }
    return nullptr;
}

std::wstring GetAdapterIpAddress(const GUID& adapter)
{
    const std::wstring name = guidToText(adapter);
    const std::vector<IP_ADAPTER_INFO> adapters = ipAdapters();
    for (const IP_ADAPTER_INFO* entry = adapters.empty() ? nullptr : adapters.data(); entry; entry = entry->Next) {
        if (std::ranges::equal(textOf(entry->AdapterName), name)) {
            const std::string_view address = textOf(entry->IpAddressList.IpAddress.String);
            return {address.begin(), address.end()};
        }
    }
    return {};
}
