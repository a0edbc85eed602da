#include "rvim5x/oid/oid_push.h"

#include "rvim5x/miniport/virtual_adapter.h"
#include "rvim5x/protocol/member_request.h"

namespace {

/// An address list as the members expect it: its length allows two bytes more for each entry than the entry takes.
class AddressListRequest {
public:
    explicit AddressListRequest(const Ipv4AddressList& addresses)
        : m_header{static_cast<int32_t>(addresses.size()), addressTypeTcpIp}
    {
        for (uint32_t index = 0; index < addresses.size(); ++index)
            m_entries[index] = {{sizeof(TcpIpAddress), addressTypeTcpIp}, {0, 0, addresses[index], {}}};
    }

    ConstBytes bytes() const { return bytesOf(*this).first(baseLength + lengthPerAddress * m_header.count); }

private:
    struct Entry {
        AddressEntry head;
        TcpIpAddress body;
    };

    static constexpr size_t baseLength = 12;
    static constexpr size_t lengthPerAddress = 22;
    static constexpr size_t maxLength = baseLength + lengthPerAddress * maxIpv4Addresses;

    AddressListHeader m_header;
    Entry m_entries[maxIpv4Addresses] = {};
    [[maybe_unused]] uint8_t m_slack[maxLength - sizeof(m_header) - sizeof(m_entries)] = {};
};
static_assert(sizeof(AddressListRequest) == 188);

void forceAllMulticast(RvTeam& team, bool forced)
{
    uint32_t& filter = team.settings.forcedFilter;
    if (forced == ((filter & NDIS_PACKET_TYPE_ALL_MULTICAST) != 0))
        return;
    filter ^= NDIS_PACKET_TYPE_ALL_MULTICAST;
    team.oids.defer(Setting::Filter);
}

/// Nothing when the addresses do not fit.
std::optional<MulticastList> mergedMulticast(RvTeam& team)
{
    MulticastList merged = team.driverMulticast;
    SpinGuard guard(team.lock);
    for (const RvVirt* virt : team.virtuals) {
        if (!merged.merge(virt->multicast))
            return std::nullopt;
    }
    return merged;
}

uint32_t mergedFilter(RvTeam& team)
{
    uint32_t merged = team.settings.forcedFilter;
    SpinGuard guard(team.lock);
    for (const RvVirt* virt : team.virtuals)
        merged |= virt->packetFilter;
    return merged;
}

Ipv4AddressList mergedAddresses(RvTeam& team)
{
    Ipv4AddressList merged;
    SpinGuard guard(team.lock);
    for (const RvVirt* virt : team.virtuals)
        merged.merge(virt->ipv4Addresses);
    return merged;
}

bool isActive(RvTeam& team, const RvBind* member)
{
    SpinGuard guard(team.lock);
    return member == team.activeMember;
}

} // namespace

void rvTeamOidSetMcast(RvTeam& team)
{
    const auto merged = mergedMulticast(team);
    if (!merged)
        return forceAllMulticast(team, true);

    team.settings.common.multicast = *merged;
    ++team.settings.common.version;
    bool refused = false;
    for (RvBind* member : team.members)
        refused |= failed(setMulticastList(*member, *merged));
    forceAllMulticast(team, refused);
}

void rvTeamOidSetFilter(RvTeam& team)
{
    const bool onlyActiveListens = team.config.type == TeamType::SwitchIndependent;
    const uint32_t filter = mergedFilter(team);
    if (std::exchange(team.settings.common.packetFilter, filter) != filter)
        ++team.settings.common.version;
    else if (!onlyActiveListens)
        return;

    for (RvBind* member : team.members) {
        // One that is leaving is silenced by its removal, and must not keep its successor waiting.
        if (member->membership == Membership::Member)
            setPacketFilter(*member, !onlyActiveListens || isActive(team, member) ? filter : 0);
    }
}

void rvTeamOidSetDestIp(RvTeam& team)
{
    AddressListRequest request(mergedAddresses(team));
    for (RvBind* member : team.members)
        setOnMember(*member, OID_GEN_NETWORK_LAYER_ADDRESSES, request.bytes());
}

void rvTeamOidSetRss(RvTeam& team)
{
    for (RvBind* member : team.members) {
        if (failed(setOnMember(*member, OID_GEN_RECEIVE_SCALE_PARAMETERS, bytesOf(team.settings.requestedRss))))
            return;
    }
    team.settings.common.rss = team.settings.requestedRss;
    ++team.settings.common.version;
}
