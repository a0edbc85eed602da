// The payloads of the commands that an adapter's own driver answers.
#pragma once

#include "common/mac_address.h"

#include <cstddef>
#include <cstdint>

inline constexpr uint32_t maxPciFunctions = 8;

/// A function mask has one nibble for each PCI function; most commands use its lowest bit.
constexpr uint32_t functionBit(uint32_t function)
{
    return 0x1u << (4 * function);
}

constexpr uint32_t functionNibble(uint32_t function)
{
    return 0xFu * functionBit(function);
}

/// Command::Capabilities. The partitions of one physical adapter share adapterId and adapterSerial.
struct tkvt_adapter_caps_t {
    uint8_t cna;
    uint8_t partition;
    uint8_t reserved1[2];
    uint32_t adapterId;
    uint8_t reserved2[8];
    uint64_t adapterSerial;
    uint8_t reserved3[20];
    uint8_t privileged;
    uint8_t reserved4[3];
};
static_assert(sizeof(tkvt_adapter_caps_t) == 48 && offsetof(tkvt_adapter_caps_t, privileged) == 44);

/// Every value above Fcoe stands for iSCSI.
enum class PciFunctionType : uint32_t { None = 0, Nic = 1, Fcoe = 2, Iscsi = 3 };

struct PciFunctionEntry {
    PciFunctionType type;
    uint32_t function;
    uint32_t minBandwidth; ///< Percent.
    uint32_t maxBandwidth; ///< Percent.
    MacAddress address;
    uint8_t reserved1[2];
    uint32_t port;
    uint8_t reserved2[20];
};
static_assert(sizeof(PciFunctionEntry) == 48 && offsetof(PciFunctionEntry, port) == 24);

enum class AdapterOperation : uint32_t { Get = 1, Set = 2 };

/// Command::PciFunctions.
struct tkvt_pci_cfg_t {
    AdapterOperation operation;
    uint32_t reserved1;
    PciFunctionEntry functions[maxPciFunctions];
    uint8_t reserved2[16];
};
static_assert(sizeof(tkvt_pci_cfg_t) == 408);

struct PartitionEntry {
    uint32_t function;
    uint32_t reserved1;
    uint32_t port;
    uint32_t reserved2;
    uint32_t minBandwidth; ///< Percent.
    uint32_t maxBandwidth; ///< Percent.
    uint8_t reserved3[40];
};
static_assert(sizeof(PartitionEntry) == 64);

/// Command::PartitionBandwidth.
struct tkvt_npar_cfg_t {
    AdapterOperation operation;
    uint32_t reserved1;
    uint32_t functionMask;
    uint32_t reserved2;
    PartitionEntry functions[maxPciFunctions];
    uint8_t reserved3[16];
};
static_assert(sizeof(tkvt_npar_cfg_t) == 544);

struct PortCounters {
    uint64_t frames;
    uint64_t bytes;
    uint64_t reserved[2];
    uint64_t unicastFrames;
    uint64_t multicastFrames;
    uint64_t broadcastFrames;
    uint64_t unicastBytes;
    uint64_t multicastBytes;
    uint64_t broadcastBytes;
};

/// Command::PortStatistics.
struct PortStatistics {
    uint8_t reserved1[1152];
    PortCounters sent;
    uint8_t reserved2[16];
    PortCounters received;
    uint8_t reserved3[216];
};
static_assert(sizeof(PortStatistics) == 1544 && offsetof(PortStatistics, received) == 1248);

struct SwitchCounterBlock {
    uint64_t reserved1[2];
    uint64_t receivedTotal;
    uint64_t reserved2[4];
    uint64_t receivedLocal;
    uint64_t reserved3[3];
    uint64_t sentTotal;
    uint64_t reserved4[4];
    uint64_t sentLocal;
    uint64_t reserved5[2];
};
static_assert(sizeof(SwitchCounterBlock) == 152 && offsetof(SwitchCounterBlock, receivedLocal) == 56 &&
              offsetof(SwitchCounterBlock, sentTotal) == 88 && offsetof(SwitchCounterBlock, sentLocal) == 128);

/// Command::SwitchCounters, for the functions whose whole nibble is set in the mask.
struct SwitchCounters {
    AdapterOperation operation;
    uint32_t functionMask;
    SwitchCounterBlock functions[maxPciFunctions];
    uint8_t reserved[16];
};
static_assert(sizeof(SwitchCounters) == 1240);
