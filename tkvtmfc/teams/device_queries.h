// Live state, asked of the teaming driver and of the adapters' own drivers. No device stays open between calls.
#pragma once

#include "common/team_status.h"
#include "tkvtapi/records.h"

#include <memory>
#include <optional>
#include <string>

/// A value is missing when the device does not answer its query, or answers "unknown".
struct AdapterOidInfo {
    std::optional<uint64_t> linkSpeed; ///< In units of 100 bit/s.
    std::optional<uint32_t> duplex;
    std::optional<uint32_t> pciGeneration;
    std::optional<uint32_t> pciLanes;
    std::optional<uint32_t> mediaState;
    MacAddress permanentAddress{};
    std::optional<uint64_t> bytesSent;
    std::optional<uint64_t> bytesReceived;
};

/// For an adapter or a virtual adapter. Empty when its device does not open.
std::optional<AdapterOidInfo> QueryAdapterOids(const GUID& adapter);

/// Null when none of the team's virtual adapters opens; all zero when the driver refuses.
std::unique_ptr<TeamInfoReply> queryTeamInfo(const TeamRecord& team);

/// Empty when the driver cannot be reached through the team, or has no binding to the adapter.
std::optional<MemberBindInfo> QueryMemberBindInfo(const TeamRecord& team, const GUID& adapter);

/// Whether the driver's entry is about this adapter.
bool describes(const MemberBindInfo& entry, const GUID& adapter);
/// The adapter's entry among the members, or null.
const MemberBindInfo* findMember(const TeamInfoReply& reply, const GUID& adapter);

/// The first IPv4 address, or an empty text.
std::wstring GetAdapterIpAddress(const GUID& adapter);
