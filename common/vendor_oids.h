// The private OIDs of the maker's adapters and of the teaming driver.
#pragma once

#include <cstdint>

namespace VendorOid {

/// Query: the buffer is a command record (command_header.h), answered in place.
inline constexpr uint32_t Command = 0xFF010103;
/// Set: the adapter adopts the 6-byte team address.
inline constexpr uint32_t AdoptTeamAddress = 0xFF010105;
/// Query, with releaseAddressGuard in the buffer: the adapter returns to its own address.
inline constexpr uint32_t ReleaseTeamAddress = 0xFF010107;
/// Query, 32 bits: 0 half duplex, 1 full duplex.
inline constexpr uint32_t Duplex = 0xFF01010D;
/// Queries, 32 bits each.
inline constexpr uint32_t PciGeneration = 0xFF010119;
inline constexpr uint32_t PciLanes = 0xFF01011A;
/// Query: an AdapterDriverVersion.
inline constexpr uint32_t DriverVersion = 0xFF01011E;

} // namespace VendorOid

/// Keeps a tool that queries every supported OID from taking a member's team address away.
inline constexpr uint32_t releaseAddressGuard = 0xBABECAFE;

struct AdapterDriverVersion {
    uint32_t major;
    uint32_t minor;
    uint32_t third;
};
static_assert(sizeof(AdapterDriverVersion) == 12);
