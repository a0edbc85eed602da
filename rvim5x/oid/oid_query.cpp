#include "common/vendor_oids.h"
#include "rvim5x/driver.h"
#include "rvim5x/oid/oid_answers.h"
#include "rvim5x/oid/private_commands.h"
#include "rvim5x/oid/supported_oids.h"

namespace {

constexpr uint32_t vendorId = 0x5A3E;
constexpr char vendorDescription[] = "Ravelo Inc";
constexpr uint32_t vendorDriverVersion = 1;
constexpr uint16_t driverVersion = ndisMajorVersion << 8 | ndisMinorVersion;

/// A buffer that is too short still gets as much as it holds.
template <typename T>
OidResult answer(Bytes buffer, const T& value)
{
    const auto copied = static_cast<uint32_t>(copyBytes(buffer, bytesOf(value)));
    if (copied < sizeof(T))
        return {NDIS_STATUS_BUFFER_TOO_SHORT, copied, sizeof(T)};
    return {NDIS_STATUS_SUCCESS, copied};
}

TeamLink linkOf(RvTeam& team)
{
    SpinGuard guard(team.lock);
    return team.link;
}

/// The caller's header says which encapsulation it asks about, and stays in the answer.
OidResult answerTaskOffload(const RvTeam& team, Bytes buffer)
{
    TaskList tasks = makeTaskList(team.offload, team.config.largeSend);
    const auto size = static_cast<uint32_t>(tasks.bytes().size());
    if (buffer.size() < size)
        return {NDIS_STATUS_BUFFER_TOO_SHORT, 0, size};

    TaskOffloadHeader& header = tasks.header;
    header = *readAt<TaskOffloadHeader>(buffer);
    if (header.version != taskOffloadVersion || header.size != sizeof(header) ||
        header.encapsulation != ieee8023Encapsulation) {
        header.firstTaskOffset = 0;
        copyBytes(buffer, bytesOf(header));
        return {NDIS_STATUS_NOT_SUPPORTED};
    }
    header.firstTaskOffset = sizeof(header);
    copyBytes(buffer, tasks.bytes());
    return {NDIS_STATUS_SUCCESS, size};
}

std::optional<uint64_t> statistic(const RvVirt& virt, NDIS_OID oid)
{
    // clang-format off
    switch (oid) {
    case OID_GEN_XMIT_OK:               return virt.sent.frames();
    case OID_GEN_XMIT_ERROR:            return virt.sent.errors;
    case OID_GEN_BYTES_XMIT:            return virt.sent.bytes;
    case OID_GEN_DIRECTED_BYTES_XMIT:   return virt.sent.directed.bytes;
    case OID_GEN_DIRECTED_FRAMES_XMIT:  return virt.sent.directed.frames;
    case OID_GEN_MULTICAST_BYTES_XMIT:  return virt.sent.multicast.bytes;
    case OID_GEN_MULTICAST_FRAMES_XMIT: return virt.sent.multicast.frames;
    case OID_GEN_BROADCAST_BYTES_XMIT:  return virt.sent.broadcast.bytes;
    case OID_GEN_BROADCAST_FRAMES_XMIT: return virt.sent.broadcast.frames;
    case OID_GEN_RCV_OK:                return virt.received.frames();
    case OID_GEN_RCV_ERROR:             return virt.received.errors;
    case OID_GEN_BYTES_RCV:             return virt.received.bytes;
    case OID_GEN_DIRECTED_BYTES_RCV:    return virt.received.directed.bytes;
    case OID_GEN_DIRECTED_FRAMES_RCV:   return virt.received.directed.frames;
    case OID_GEN_MULTICAST_BYTES_RCV:   return virt.received.multicast.bytes;
    case OID_GEN_MULTICAST_FRAMES_RCV:  return virt.received.multicast.frames;
    case OID_GEN_BROADCAST_BYTES_RCV:   return virt.received.broadcast.bytes;
    case OID_GEN_BROADCAST_FRAMES_RCV:  return virt.received.broadcast.frames;
    default:                            return std::nullopt;
    }
    // clang-format on
}

std::optional<uint32_t> number(RvTeam& team, const RvVirt& virt, NDIS_OID oid)
{
    // clang-format off
    switch (oid) {
    case OID_GEN_MEDIA_SUPPORTED:
    case OID_GEN_MEDIA_IN_USE:          return team.firstMemberParams.medium;
    case OID_GEN_MAXIMUM_FRAME_SIZE:    return team.config.mtu;
    case OID_GEN_MAXIMUM_TOTAL_SIZE:    return team.config.mtu + sizeof(EthernetHeader);
    case OID_GEN_VENDOR_ID:             return vendorId;
    case OID_GEN_VENDOR_DRIVER_VERSION: return vendorDriverVersion;
    case OID_GEN_CURRENT_PACKET_FILTER: return virt.packetFilter;
    case OID_GEN_MAC_OPTIONS:           return teamMacOptions;
    case OID_802_3_MAXIMUM_LIST_SIZE:   return maxMulticastAddresses;
    case OID_GEN_MEDIA_CONNECT_STATUS:
        return linkOf(team).connected ? NdisMediaStateConnected : NdisMediaStateDisconnected;
    default:                            return std::nullopt;
    }
    // clang-format on
}

OidResult forward(const RvTeam& team, NDIS_OID oid, Bytes buffer)
{
    return rvImOidReq(*team.preferredPrimary, NdisRequestQueryInformation, oid, buffer);
}

OidResult answerCommand(RvTeam& team, Bytes buffer)
{
    if (buffer.size() < sizeof(CommandHeader))
        return {NDIS_STATUS_BUFFER_TOO_SHORT, 0, sizeof(CommandHeader)};
    const NDIS_STATUS status = rvTeamNicOid(team, buffer);
    if (status == NDIS_STATUS_NOT_ACCEPTED)
        return forward(team, VendorOid::Command, buffer);
    return {status, static_cast<uint32_t>(buffer.size())};
}

} // namespace

OidResult rvTeamOidQuery(RvTeam& team, RvVirt& virt, NDIS_OID oid, Bytes buffer)
{
    if (const auto value = number(team, virt, oid))
        return answer(buffer, *value);
    if (const auto value = statistic(virt, oid))
        return answer(buffer, *value);

    constexpr OidResult notSupported = {NDIS_STATUS_NOT_SUPPORTED};
    switch (oid) {
    case OID_GEN_SUPPORTED_LIST:
        return answer(buffer, supportedOids);
    case OID_GEN_LINK_SPEED:
        // Eight bytes, where NDIS defines four: the configuration tools ask for eight.
        return answer(buffer, linkOf(team).speed);
    case OID_GEN_VENDOR_DESCRIPTION:
        return answer(buffer, vendorDescription);
    case OID_GEN_DRIVER_VERSION:
        return answer(buffer, driverVersion);
    case OID_802_3_PERMANENT_ADDRESS:
        return answer(buffer, team.permanentAddress);
    case OID_802_3_CURRENT_ADDRESS:
        return answer(buffer, team.address);
    case OID_GEN_RECEIVE_SCALE_CAPABILITIES:
        rvTeamRssCapsDump(team);
        return offersRss(team, virt) ? answer(buffer, team.rss) : notSupported;
    case OID_GEN_RECEIVE_SCALE_PARAMETERS:
        return offersRss(team, virt) ? forward(team, oid, buffer) : notSupported;
    case OID_TCP_TASK_OFFLOAD:
        return answerTaskOffload(team, buffer);
    case OID_PNP_CAPABILITIES:
    case OID_PNP_QUERY_POWER:
    case OID_PNP_ENABLE_WAKE_UP:
        return notSupported;
    case VendorOid::Command:
        return answerCommand(team, buffer);
    default:
        return forward(team, oid, buffer);
    }
}
