// The saved configuration, and the checks that need only its bytes. Calls no system function.
#pragma once

#include "tkvtapi/records.h"

#include <array>
#include <span>

using ConfigSignature = std::array<uint32_t, 16>;
inline constexpr ConfigSignature configSignature = {123, 423, 176, 567, 1, 9, 132, 687, 12, 65, 12, 61, 99, 19, 32, 4};

/// An MD5 digest as 32 lower-case hexadecimal digits and a terminator.
using DigestText = std::array<WideChar, 33>;

struct TeamConfigFile {
    uint32_t signatureLength; ///< This and listLength are written, but never tested.
    ConfigSignature signature;
    uint32_t listLength;
    TeamsList teams;
    DigestText digest; ///< Of the whole file with this field zero.
    uint16_t zero;
};
static_assert(sizeof(TeamConfigFile) == 1005520 && offsetof(TeamConfigFile, teams) == 72 &&
              offsetof(TeamConfigFile, digest) == 1005452);

/// Anyone can compute the digest, so it proves nothing about the list. True when every count is within its array,
/// every text is terminated, every property is one of the table's with a value in its range, and the list itself shows
/// no reason why its teams could not be created.
bool isRestorable(const TeamsList& teams, std::span<const PropertyTableEntry> propertyTable);
