// The command records that travel in VendorOid::Command, to an adapter's driver or to the teaming driver.
#pragma once

#include <cstddef>
#include <cstdint>

enum class Command : uint32_t {
    ReadRegister = 1,
    WriteRegister = 2,
    ReadFlashWord = 50,
    WriteFlashWord = 51,
    Capabilities = 0x81,
    PciFunctions = 0x82,
    PartitionBandwidth = 0x83,
    SwitchCounters = 0x8A,
    PortStatistics = 0x80000005,
    TeamInfo = 0x80000012,
    MemberInfo = 0x80000013,
};

inline constexpr uint32_t commandSignature = 0x0050584D;
inline constexpr uint32_t commandSucceeded = 0;
inline constexpr uint32_t commandFailed = 0xFFFFFFFF;

struct CommandHeader {
    Command command;
    uint32_t zero;
    uint64_t address; ///< A register or flash address, or the payload's offset.
    uint32_t length;  ///< The access width, or the length of header and payload.
    uint32_t status;  ///< Written by the driver that answers.
    uint64_t data;
    uint32_t signature;
    uint32_t payloadLength;
};
static_assert(sizeof(CommandHeader) == 40 && offsetof(CommandHeader, status) == 20 &&
              offsetof(CommandHeader, signature) == 32);

template <typename Payload>
struct CommandRecord {
    CommandHeader header;
    Payload payload;
};
