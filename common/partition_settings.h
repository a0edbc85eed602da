// What a partitionable card keeps in its flash about its PCI functions. The card reads it when the system starts.
//
// Physical port p (0 or 1) owns four functions: p is its first network function, p + 2 its NIC partition, p + 4 its
// iSCSI function and p + 6 its FCoE function. The two storage functions can be turned into NIC partitions.
#pragma once

#include "common/adapter_commands.h"

#include <array>
#include <cstddef>
#include <cstdint>

inline constexpr uint32_t portsPerCard = 2;

/// The place of a function among the four of its port.
enum class FunctionRole : uint32_t { FirstNic, SecondNic, Iscsi, Fcoe };
inline constexpr std::array functionRoles{FunctionRole::FirstNic, FunctionRole::SecondNic, FunctionRole::Iscsi,
                                          FunctionRole::Fcoe};

constexpr uint32_t portOf(uint32_t function)
{
    return function % portsPerCard;
}

constexpr FunctionRole roleOf(uint32_t function)
{
    return static_cast<FunctionRole>(function / portsPerCard);
}

constexpr uint32_t functionOf(uint32_t port, FunctionRole role)
{
    return port + portsPerCard * static_cast<uint32_t>(role);
}

enum class Personality : uint32_t {
    None = 0x80000000,
    Nic = 0x80000001, ///< The only network function of an unpartitioned port.
    NicPartition = 0x80000002,
    Fcoe = 0x80000004,
    Iscsi = 0x80000008,
};

constexpr bool isNetwork(Personality personality)
{
    return personality == Personality::Nic || personality == Personality::NicPartition;
}

/// The bits of a card's feature mask.
enum class CardFeature : uint32_t { Partitioning = 2, Fcoe = 4, Iscsi = 8 };

/// What an erased flash word reads as: the card has no features, rather than all of them.
inline constexpr uint32_t noFeatureMask = 0xFFFFFFFF;

constexpr bool hasFeature(uint32_t featureMask, CardFeature feature)
{
    return featureMask != noFeatureMask && (featureMask & static_cast<uint32_t>(feature)) != 0;
}

/// The reserved bytes are the firmware's: whoever changes a field writes them back as they were read.
struct FunctionSettings {
    uint8_t reserved1[4];
    Personality personality;
    uint8_t port;
    uint8_t reserved2[7];
    uint16_t maxBandwidth; ///< Percent.
    uint16_t minBandwidth; ///< Percent.
    uint8_t reserved3[236];
};
static_assert(sizeof(FunctionSettings) == 256 && offsetof(FunctionSettings, personality) == 4 &&
              offsetof(FunctionSettings, port) == 8 && offsetof(FunctionSettings, maxBandwidth) == 16 &&
              offsetof(FunctionSettings, minBandwidth) == 18);

/// The whole flash region, by PCI function number.
using PartitionSettings = std::array<FunctionSettings, maxPciFunctions>;
static_assert(sizeof(PartitionSettings) == 2048);
