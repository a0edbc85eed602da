// The buffers of the OIDs that the driver builds or takes apart.
#pragma once

#include "rvim5x/datapath/frames.h"
#include "rvim5x/kernel/bounded_list.h"
#include "rvim5x/kernel/bytes.h"

#include <cstddef>

// OID_802_3_MULTICAST_LIST

inline constexpr uint32_t maxMulticastAddresses = 32;
using MulticastList = BoundedList<MacAddress, maxMulticastAddresses>;

// OID_GEN_NETWORK_LAYER_ADDRESSES: a header, then for each address an entry and the address itself.

inline constexpr uint32_t maxIpv4Addresses = 8;
using Ipv4AddressList = BoundedList<Ipv4Address, maxIpv4Addresses>;

inline constexpr uint16_t addressTypeTcpIp = 2;

#pragma pack(push, 2)
struct AddressListHeader {
    int32_t count; ///< A count below 1 walks no entries.
    uint16_t type;
};
#pragma pack(pop)
static_assert(sizeof(AddressListHeader) == 6);

struct AddressEntry {
    uint16_t length;
    uint16_t type;
};

struct TcpIpAddress {
    uint16_t port;
    uint16_t padding;
    Ipv4Address address;
    uint8_t zero[8];
};
static_assert(sizeof(TcpIpAddress) == 16 && offsetof(TcpIpAddress, address) == 4);

// OID_TCP_TASK_OFFLOAD: a header, then a chain of tasks.

namespace ChecksumBit {
inline constexpr uint32_t Tcp = 0x04;
inline constexpr uint32_t Udp = 0x08;
inline constexpr uint32_t Ip = 0x10;
} // namespace ChecksumBit

struct ChecksumOffload {
    uint32_t ipv4Transmit;
    uint32_t ipv4Receive;
    uint32_t ipv6Transmit;
    uint32_t ipv6Receive;
};

struct LargeSendOffload {
    uint32_t version;
    uint32_t maxSize;
    uint32_t minSegments;
    uint8_t tcpOptions;
    uint8_t ipOptions;
    uint8_t padding[2];
};

struct OffloadSet {
    ChecksumOffload checksum;
    LargeSendOffload largeSend;
};

struct TaskOffloadHeader {
    uint32_t version;
    uint32_t size;
    uint32_t reserved;
    uint32_t firstTaskOffset;
    uint32_t encapsulation;
    uint32_t encapsulationFlags;
    uint32_t encapsulationHeaderSize;
};
static_assert(sizeof(TaskOffloadHeader) == 28);

inline constexpr uint32_t taskOffloadVersion = 1;
inline constexpr uint32_t ieee8023Encapsulation = 2;
inline constexpr TaskOffloadHeader ethernetTaskHeader = {
    taskOffloadVersion, sizeof(TaskOffloadHeader), 0, 0, ieee8023Encapsulation, 0, 0};

enum class OffloadTask : uint32_t { Checksum = 0, LargeSend = 2 };

struct TaskHeader {
    uint32_t version;
    uint32_t size;
    OffloadTask task;
    uint32_t nextTaskOffset; ///< From this task; 0 ends the chain.
    uint32_t bodyLength;
};

/// A team's tasks, as the protocols read them and as the members are given them.
struct TaskList {
    TaskOffloadHeader header;
    TaskHeader checksumTask;
    ChecksumOffload checksum;
    TaskHeader largeSendTask;
    LargeSendOffload largeSend;

    /// Without the second task where the chain ends at the first.
    ConstBytes bytes() const
    {
        return bytesOf(*this).first(checksumTask.nextTaskOffset ? sizeof(TaskList) : offsetof(TaskList, largeSendTask));
    }
};
static_assert(sizeof(TaskList) == 100 && offsetof(TaskList, largeSendTask) == 64);

constexpr TaskList makeTaskList(const OffloadSet& offload, bool withLargeSend)
{
    // NDIS counts the first, padded byte of the body into the size of a task.
    constexpr uint32_t taskSize = sizeof(TaskHeader) + sizeof(uint32_t);
    constexpr uint32_t toLargeSend = sizeof(TaskHeader) + sizeof(ChecksumOffload);

    TaskList list = {
        ethernetTaskHeader,
        {taskOffloadVersion, taskSize, OffloadTask::Checksum, withLargeSend ? toLargeSend : 0, sizeof(ChecksumOffload)},
        offload.checksum,
        {taskOffloadVersion, taskSize, OffloadTask::LargeSend, 0, sizeof(LargeSendOffload)},
        offload.largeSend};
    list.header.firstTaskOffset = sizeof(TaskOffloadHeader);
    return list;
}

// OID_GEN_RECEIVE_SCALE_CAPABILITIES and OID_GEN_RECEIVE_SCALE_PARAMETERS

struct ObjectHeader {
    uint8_t type;
    uint8_t revision;
    uint16_t size;
};

struct RssCapabilities {
    ObjectHeader header;
    uint32_t flags;
    uint32_t interruptMessages;
    uint32_t receiveQueues;
};
static_assert(sizeof(RssCapabilities) == 16);

inline constexpr ObjectHeader rssCapabilitiesHeader = {0x88, 1, sizeof(RssCapabilities)};

namespace RssBit {
inline constexpr uint32_t Toeplitz = 0x00000001;
inline constexpr uint32_t HashFunctions = 0x000000FF;
inline constexpr uint32_t HashIpv4 = 0x00000100;
inline constexpr uint32_t HashTcpIpv4 = 0x00000200;
inline constexpr uint32_t HashTypes = 0x0000FF00;
inline constexpr uint32_t UnsupportedHashTypes = 0x00FFFC00;

inline constexpr uint32_t CanHashTcpIpv4 = 0x00000100;
inline constexpr uint32_t CanSignalMessages = 0x01000000;
inline constexpr uint32_t CanClassifyAtInterrupt = 0x02000000;
} // namespace RssBit

inline constexpr uint16_t rssDisableFlag = 0x10;

struct RssParameters {
    ObjectHeader header;
    uint16_t flags;
    uint16_t baseCpu;
    uint32_t hashInformation;
    uint16_t tableSize;
    uint16_t padding1;
    uint32_t tableOffset;
    uint16_t keySize;
    uint16_t padding2;
    uint32_t keyOffset;
};
static_assert(sizeof(RssParameters) == 28);

/// RSS parameters with their key and indirection table, as the members are given them.
struct RssSettings {
    RssParameters parameters;
    uint8_t key[40];
    uint8_t table[256];
    uint32_t hashTypes;
    uint32_t padding;
};
static_assert(sizeof(RssSettings) == 332 && offsetof(RssSettings, table) == 68);
