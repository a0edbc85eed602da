#include "rvim5x/oid/oid_answers.h"

namespace {

constexpr uint32_t supportedPacketFilters = NDIS_PACKET_TYPE_DIRECTED | NDIS_PACKET_TYPE_MULTICAST |
                                            NDIS_PACKET_TYPE_ALL_MULTICAST | NDIS_PACKET_TYPE_BROADCAST |
                                            NDIS_PACKET_TYPE_PROMISCUOUS;

OidResult accepted(size_t bytesRead)
{
    return {NDIS_STATUS_SUCCESS, static_cast<uint32_t>(bytesRead)};
}

/// A filter that only loses bits is not pushed: the members go on hearing a little too much.
OidResult acceptPacketFilter(RvTeam& team, RvVirt& virt, ConstBytes buffer)
{
    if (buffer.size() != sizeof(uint32_t))
        return {NDIS_STATUS_INVALID_LENGTH};
    const uint32_t filter = *readAt<uint32_t>(buffer);
    if (filter & ~supportedPacketFilters)
        return {NDIS_STATUS_NOT_SUPPORTED, sizeof(filter)};

    virt.packetFilter = filter;
    if (filter & ~(team.settings.forcedFilter | team.settings.common.packetFilter))
        team.oids.defer(Setting::Filter);
    return accepted(sizeof(filter));
}

OidResult acceptMulticastList(RvTeam& team, RvVirt& virt, ConstBytes buffer)
{
    if (buffer.size() % sizeof(MacAddress) != 0)
        return {NDIS_STATUS_INVALID_LENGTH};

    virt.multicast = {};
    for (size_t offset = 0; offset < buffer.size() && !virt.multicast.full(); offset += sizeof(MacAddress))
        virt.multicast.append(*readAt<MacAddress>(buffer, offset));
    team.oids.defer(Setting::Multicast);
    return accepted(virt.multicast.size() * sizeof(MacAddress));
}

NDIS_STATUS parseAddressList(ConstBytes buffer, Ipv4AddressList& addresses)
{
    const auto header = readAt<AddressListHeader>(buffer);
    if (!header)
        return NDIS_STATUS_INVALID_LENGTH;
    if (header->count == 0 && header->type != addressTypeTcpIp)
        return statusInvalidData;

    ConstBytes rest = buffer.subspan(sizeof(AddressListHeader));
    for (int32_t index = 0; index < header->count && !addresses.full(); ++index) {
        const auto entry = readAt<AddressEntry>(rest);
        if (!entry || !holdsRange(rest, sizeof(AddressEntry), entry->length))
            return NDIS_STATUS_BUFFER_TOO_SHORT;
        const ConstBytes body = rest.subspan(sizeof(AddressEntry), entry->length);
        rest = rest.subspan(sizeof(AddressEntry) + entry->length);
        if (entry->type != addressTypeTcpIp)
            continue;

        const auto address = readAt<Ipv4Address>(body, offsetof(TcpIpAddress, address));
        if (!address)
            return NDIS_STATUS_BUFFER_TOO_SHORT;
        addresses.append(*address);
    }
    return NDIS_STATUS_SUCCESS;
}

OidResult acceptAddresses(RvTeam& team, RvVirt& virt, ConstBytes buffer)
{
    Ipv4AddressList addresses;
    if (const NDIS_STATUS status = parseAddressList(buffer, addresses); failed(status))
        return {status};

    SpinGuard guard(team.lock);
    virt.ipv4Addresses = addresses;
    team.oids.defer(Setting::Addresses);
    return accepted(buffer.size());
}

bool isSupportedHash(uint32_t hash)
{
    return (hash & RssBit::HashFunctions) == RssBit::Toeplitz && (hash & (RssBit::HashIpv4 | RssBit::HashTcpIpv4)) &&
           !(hash & RssBit::UnsupportedHashTypes);
}

/// Brings key and table to their fixed places. They have been checked against the buffer.
RssSettings packRss(const RssParameters& parameters, ConstBytes buffer)
{
    RssSettings rss = {};
    rss.parameters = parameters;
    rss.parameters.keyOffset = offsetof(RssSettings, key);
    rss.parameters.tableOffset = offsetof(RssSettings, table);
    rss.parameters.tableSize = copyBytes(rss.table, buffer.subspan(parameters.tableOffset, parameters.tableSize));
    copyBytes(rss.key, buffer.subspan(parameters.keyOffset, parameters.keySize));
    rss.hashTypes = parameters.hashInformation & RssBit::HashTypes;
    return rss;
}

OidResult acceptRss(RvTeam& team, const RvVirt& virt, ConstBytes buffer)
{
    if (!offersRss(team, virt))
        return {NDIS_STATUS_NOT_SUPPORTED};
    auto parameters = readAt<RssParameters>(buffer);
    if (!parameters || !holdsRange(buffer, parameters->tableOffset, parameters->tableSize) ||
        !holdsRange(buffer, parameters->keyOffset, parameters->keySize))
        return {NDIS_STATUS_INVALID_LENGTH, 0, sizeof(RssParameters)};

    if ((parameters->hashInformation & RssBit::HashFunctions) == 0)
        parameters->flags |= rssDisableFlag;
    const bool hashIsUsable = (parameters->flags & rssDisableFlag) || isSupportedHash(parameters->hashInformation);
    if (!hashIsUsable || parameters->keySize > sizeof(RssSettings::key))
        return {statusInvalidData};

    team.settings.requestedRss = packRss(*parameters, buffer);
    team.oids.defer(Setting::Rss);
    return accepted(buffer.size());
}

} // namespace

OidResult rvTeamOidSet(RvTeam& team, RvVirt& virt, NDIS_OID oid, Bytes buffer)
{
    switch (oid) {
    case OID_GEN_CURRENT_PACKET_FILTER:
        return acceptPacketFilter(team, virt, buffer);
    case OID_802_3_MULTICAST_LIST:
        return acceptMulticastList(team, virt, buffer);
    case OID_GEN_NETWORK_LAYER_ADDRESSES:
        return acceptAddresses(team, virt, buffer);
    case OID_GEN_RECEIVE_SCALE_PARAMETERS:
        return acceptRss(team, virt, buffer);
    case OID_GEN_CURRENT_LOOKAHEAD:
    case OID_TCP_TASK_OFFLOAD:
        return accepted(buffer.size());
    case OID_PNP_SET_POWER:
        return accepted(0);
    default:
        return {NDIS_STATUS_NOT_SUPPORTED};
    }
}
