#include "tkvtmfc/teams/device_rows.h"

#include "tkvtapi/mac_text.h"
#include "tkvtapi/record_lists.h"
#include "tkvtmfc/frame/texts.h"
#include "tkvtmfc/teams/device_queries.h"

#include <limits>
#include <span>

namespace {

constexpr uint64_t speedUnitsPerMegabit = 10'000;
constexpr uint64_t speedUnitsPerGigabit = 10'000'000;
constexpr uint64_t unknownSpeed = std::numeric_limits<uint64_t>::max();
constexpr double gigatransfersPerGeneration = 2.5;
constexpr uint32_t mediaConnected = 0;

template <typename... Arguments>
void addRow(Rows& rows, const wchar_t* format, Arguments... arguments)
{
    rows.emplace_back(formatText(format, arguments...));
}

/// The names stand in the order of the values, from 0.
template <typename Value>
const wchar_t* nameOf(Value value, std::initializer_list<const wchar_t*> names)
{
    const auto index = static_cast<size_t>(value);
    return index < names.size() ? names.begin()[index] : L"Unknown";
}

const wchar_t* linkText(bool connected)
{
    return connected ? L"Connected" : L"Disconnected";
}

void addLinkSpeed(Rows& rows, uint64_t speed)
{
    if (speed < speedUnitsPerGigabit)
        addRow(rows, L"Link Speed: %llu Mbps", speed / speedUnitsPerMegabit);
    else
        addRow(rows, L"Link Speed: %llu Gbps", speed / speedUnitsPerGigabit);
}

void addAddress(Rows& rows, const wchar_t* label, const MacAddress& address)
{
    addRow(rows, L"%ls: %ls", label, macToText(address, L"-").c_str());
}

void addIpAddress(Rows& rows, const GUID& adapter)
{
    if (const std::wstring address = GetAdapterIpAddress(adapter); !address.empty())
        addRow(rows, L"IP Address: %ls", address.c_str());
}

void addTeamModes(Rows& rows, const TeamRecord& team)
{
    addRow(rows, L"Type : %ls",
           nameOf(team.type, {L"Unknown", L"Failsafe", L"802.3ad Static", L"802.3ad Dynamic", L"Vlan",
                              L"Switch Independent Load Balancing"}));
    if (team.type == TeamType::Failsafe) {
        addRow(rows, L"Fail back : %ls", nameOf(team.failback, {L"None", L"Preferred Primary", L"Auto Select"}));
        addRow(rows, L"Failback Delay: %d Sec", team.failbackDelay);
    }
    if (is8023ad(team.type))
        addRow(rows, L"TX Load Balancing : %ls",
               nameOf(team.distribution, {L"None", L"Auto Select", L"MAC Address Based"}));
    if (team.type == TeamType::Dynamic8023ad)
        addRow(rows, L"LACP Mode : %ls", nameOf(team.lacpMode, {L"Active", L"Passive"}));
    if (team.type == TeamType::SwitchIndependent)
        addRow(rows, L"Load Balancing : %ls",
               nameOf(team.distribution, {L"Unknown", L"Auto Select", L"MAC Address Based"}));
}

/// Names the member that the driver has in this slot, if the team's record knows it.
void addMemberName(Rows& rows, const wchar_t* label, const TeamRecord& team, const TeamInfoReply& reply, uint32_t slot)
{
    if (slot >= maxTeamMembers)
        return;
    const auto isInSlot = [&](const AdapterRecord& member) { return describes(reply.members[slot], member.guid); };
    if (const AdapterRecord* member = findRecord(team.members, isInSlot))
        addRow(rows, L"%ls: %ls", label, member->displayName);
}

Rows ShowTeamInformation(const TeamRecord& team, const TeamInfoReply* reply)
{
    Rows rows;
    addRow(rows, L"Name: %ls", team.name);
    addTeamModes(rows, team);
    if (!reply)
        return rows;

    if (team.type == TeamType::Failsafe)
        addMemberName(rows, L"Active Adapter", team, *reply, reply->activeMemberIndex);
    if (reply->linkSpeed != unknownSpeed)
        addLinkSpeed(rows, reply->linkSpeed);
    if (team.primarySet)
        addMemberName(rows, L"Primary Adapter", team, *reply, reply->preferredPrimaryIndex);
    addAddress(rows, L"MAC Address", reply->currentAddress);
    return rows;
}

Rows aggregationGroup(const DistributionInfo& group)
{
    Rows ports;
    for (uint32_t port = 0; port < std::min(group.memberCount, maxTeamMembers); ++port)
        addRow(ports, L"Local Port # %02d, Remote Port # %02d", group.actorPorts[port], group.partnerPorts[port]);

    Rows rows;
    addRow(rows, L"Link Aggregation Group ID : %x", group.aggregatorId);
    addRow(rows, L"Number of Ports : %d", group.memberCount);
    rows.emplace_back(L"Ports list ", std::move(ports));
    return rows;
}

Rows ShowTeamStatus(const TeamRecord& team, const TeamInfoReply& reply)
{
    Rows members;
    for (const AdapterRecord& member : team.members)
        members.emplace_back(member.displayName);

    Rows rows;
    addRow(rows, L"Virtual Adapter Count: %d", reply.virtualCount);
    rows.emplace_back(formatText(L"Number of Adapters: %d", team.members.size()), std::move(members));
    addRow(rows, L"Link State: %ls", linkText(reply.linkUp));
    if (reply.distributionCount != 0)
        addRow(rows, L"Link Aggregation Groups: %d", reply.distributionCount);
    for (uint32_t group = 0; group < std::min(reply.distributionCount, maxDistributionEntries); ++group)
        rows.emplace_back(formatText(L"Link Aggregation Group %d", group + 1),
                          aggregationGroup(reply.distributions[group]));
    return rows;
}

Rows linkStatus(const AdapterOidInfo& info)
{
    Rows rows;
    if (info.mediaState)
        addRow(rows, L"Link Status: %ls", linkText(*info.mediaState == mediaConnected));
    if (info.linkSpeed)
        addLinkSpeed(rows, *info.linkSpeed);
    if (info.duplex)
        addRow(rows, L"Link duplex : %ls", nameOf(*info.duplex, {L"Half", L"Full"}));
    if (info.bytesSent)
        addRow(rows, L"Bytes Sent: %llu", *info.bytesSent);
    if (info.bytesReceived)
        addRow(rows, L"Bytes Received: %llu", *info.bytesReceived);
    return rows;
}

Rows portStateBits(uint8_t state)
{
    Rows rows;
    for (const wchar_t* bitName : {L"Lacp Activity", L"Timeout", L"Aggregation", L"Sync", L"Collecting",
                                   L"Distributing", L"Default", L"Expired"}) {
        if (state & 1)
            rows.emplace_back(bitName);
        state >>= 1;
    }
    return rows;
}

void addPortIdentity(Rows& rows, int number, int priority, int adminKey, int operationalKey)
{
    addRow(rows, L"Port Number : %d", number);
    addRow(rows, L"Port Priority : %d", priority);
    addRow(rows, L"Admin key : %d", adminKey);
    addRow(rows, L"Operational Key : %d", operationalKey);
}

void addPortStates(Rows& rows, uint8_t adminState, uint8_t operationalState)
{
    rows.emplace_back(L"Admin port state", portStateBits(adminState));
    rows.emplace_back(L"Operational port state", portStateBits(operationalState));
}

Rows lacpActor(const MemberBindInfo& member)
{
    const LacpPortInfo& port = member.lacp;
    Rows rows;
    addRow(rows, L"Lacp enabled : %ls", port.lacpEnabled ? L"Yes" : L"No");
    addPortIdentity(rows, port.actorPort, port.actorPortPriority, port.actorAdminKey, port.actorOperKey);
    // The reply has room for these four, but the driver gives them no value: they read 0.
    addRow(rows, L"Aggregator Id : %d", port.reserved);
    addRow(rows, L"NTT : %d", port.untouched[0]);
    addRow(rows, L"ready_n : %d", port.untouched[1]);
    addRow(rows, L"selected : %d", member.untouched2[0]);
    addPortStates(rows, port.actorAdminState, port.actorOperState);
    return rows;
}

Rows lacpPartner(const LacpPortInfo& port)
{
    Rows rows;
    addPortIdentity(rows, port.partnerPort, port.partnerPortPriority, port.partnerAdminKey, port.partnerOperKey);
    addPortStates(rows, port.partnerAdminState, port.partnerOperState);
    const auto [a, b, c, d, e, f] = port.partnerSystem;
    addRow(rows, L"Partner's address: %02x%02x%02x%02x%02x%02x", a, b, c, d, e, f);
    return rows;
}

void addMemberStatus(Rows& rows, const GUID& adapter, const TeamRecord& team)
{
    const auto reply = queryTeamInfo(team);
    if (!reply) {
        rows.emplace_back(L"Bind Status: All teamed adapters failed to bound or all virtuals are disabled");
        return;
    }
    if (const auto binding = QueryMemberBindInfo(team, adapter))
        addRow(rows, L"Bind Status: %ls", tkvt_error_text(joinStatusCode(binding->joinStatus)));

    const MemberBindInfo* member = findMember(*reply, adapter);
    if (!member)
        return;
    addRow(rows, L"Packets Sent = %llu", member->packetsSent);
    addRow(rows, L"Packets Received = %llu", member->packetsReceived);
    addAddress(rows, L"Current address", member->currentAddress);
    addAddress(rows, L"Permanent address", member->permanentAddress);
    if (member->lacp.portEnabled && team.type == TeamType::Dynamic8023ad) {
        rows.emplace_back(L"LACP Actor Info ", lacpActor(*member));
        rows.emplace_back(L"LACP Partner Info ", lacpPartner(member->lacp));
    }
}

Rows ShowAdapterInformation(const AdapterRecord& adapter, const TeamRecord* team,
                            const std::optional<AdapterOidInfo>& info)
{
    Rows rows;
    rows.emplace_back(adapter.displayName);
    if (team)
        addRow(rows, L"Team : %ls", team->name);
    if (!info)
        return rows;

    if (info->pciGeneration)
        addRow(rows, L"PCI Gen %d (%.1f GT/s)", *info->pciGeneration,
               *info->pciGeneration * gigatransfersPerGeneration);
    if (info->pciLanes)
        addRow(rows, L"PCI Lanes: %d ", *info->pciLanes);
    addAddress(rows, L"MAC Address", info->permanentAddress);
    addIpAddress(rows, adapter.guid);
    addRow(rows, L"Location : %ls", adapter.location);
    return rows;
}

Rows ShowAdapterStatus(const AdapterRecord& adapter, const TeamRecord* team, const AdapterOidInfo& info)
{
    Rows rows = linkStatus(info);
    if (team)
        addMemberStatus(rows, adapter.guid, *team);
    return rows;
}

Rows ShowVirtualInformation(const VirtualRecord& virtualAdapter, const TeamRecord& team)
{
    Rows rows;
    rows.emplace_back(virtualAdapter.name);
    addRow(rows, L"Team : %ls", team.name);
    addRow(rows, L"Id: %d", virtualAdapter.vlanId);
    addRow(rows, L"Type: %ls", virtualAdapter.tagged == 1 ? L"Tagged" : L"Untagged");
    addIpAddress(rows, virtualAdapter.guid);
    return rows;
}

Rows ShowVirtualStatus(AdapterOidInfo info)
{
    // Duplex is a matter of a cable, which a virtual adapter does not have.
    info.duplex.reset();
    return linkStatus(info);
}

} // namespace

DeviceRows teamRows(const TeamRecord& team)
{
    const auto reply = queryTeamInfo(team);
    return {ShowTeamInformation(team, reply.get()), reply ? ShowTeamStatus(team, *reply) : Rows{}};
}

DeviceRows adapterRows(const AdapterRecord& adapter, const TeamRecord* team)
{
    const auto info = QueryAdapterOids(adapter.guid);
    return {ShowAdapterInformation(adapter, team, info), info ? ShowAdapterStatus(adapter, team, *info) : Rows{}};
}

DeviceRows virtualRows(const VirtualRecord& virtualAdapter, const TeamRecord& team)
{
    const auto info = QueryAdapterOids(virtualAdapter.guid);
    return {ShowVirtualInformation(virtualAdapter, team), info ? ShowVirtualStatus(*info) : Rows{}};
}
