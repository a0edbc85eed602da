// The keywords of a team's "Properties" key. Those without a name for their id concern the members' own drivers only.
#pragma once

#include "rvim5x/kernel/text.h"

struct RvPropertyKeyword {
    uint32_t id;
    Text keyword;
    uint32_t defaultValue; ///< Also for a value that is out of range; it need not be in range itself.
    uint32_t minimum;
    uint32_t maximum;
};

namespace Keyword {

enum Id : uint32_t {
    LargeSend = 0,
    LargeSendMaxSize = 1,
    LargeSendMinSegments = 2,
    JumboPacket = 5,
    IpChecksum = 6,
    UdpChecksum = 7,
    TcpChecksum = 8,
    ConnectionOffload = 9,
    Rss = 34,
    ReceiveQueues = 35,
};

inline constexpr RvPropertyKeyword table[] = {
    {LargeSend, u"*LsoV1IPv4", 1, 0, 1},
    {LargeSendMaxSize, u"LsoMaxOffloadSize", 64000, 16000, 64000},
    {LargeSendMinSegments, u"LsoMinSegmentCount", 2, 2, 5},
    {3, u"*LsoTcpOption", 1, 0, 1},
    {4, u"*LsoIpOption", 0, 0, 1},
    {JumboPacket, u"*JumboPacket", 1514, 142, 9614},
    {IpChecksum, u"*IPChecksumOffloadIPv4", 3, 0, 3},
    {UdpChecksum, u"*UDPChecksumOffloadIPv4", 3, 0, 3},
    {TcpChecksum, u"*TCPChecksumOffloadIPv4", 3, 0, 3},
    {ConnectionOffload, u"*TCPConnectionOffloadIPv4", 0, 0, 1},
    {16, u"MaxRxProcessCount", 0xFFFFFFFF, 32, 300},
    {17, u"MaxTxProcessCount", 0xFFFFFFFF, 16, 200},
    {18, u"*ReceiveBuffers", 3, 0, 5},
    {19, u"RxJumboRingSize", 2, 0, 3},
    {20, u"FlowControl", 3, 0, 3},
    {22, u"*TransmitBuffers", 0, 0, 1},
    {23, u"CompletionQueueSize", 3, 0, 5},
    {24, u"MaxOffloadConnections", 1024, 0, 1024},
    {25, u"LoadFirmware", 2, 1, 3},
    {26, u"LRO", 0, 0, 1},
    {27, u"*PriorityVLANTag", 3, 0, 3},
    {28, u"*InterruptModeration", 0, 0, 1},
    {29, u"InterruptThrottleRate", 0, 0, 65536},
    {30, u"TxAbsInterruptDelayTimer", 0, 0, 65536},
    {31, u"RxAbsInterruptDelayTimer", 0, 0, 65536},
    {32, u"TxInterruptPktDelayTimer", 0, 0, 65536},
    {33, u"RxInterruptPktDelayTimer", 0, 0, 65536},
    {Rss, u"*RSS", 0, 0, 1},
    {ReceiveQueues, u"MaxStatusRings", 2, 1, 4},
    {36, u"DisableVlanStrip", 0, 0, 1},
    {37, u"*SpeedDuplex", 0, 0, 3},
    {38, u"IntrScheme", 1, 0, 2},
    {39, u"IntrType", 0, 0, 0},
    {40, u"RxDistribution", 0, 0, 1},
    {41, u"Optimization", 0, 0, 1},
    {42, u"Watchdog", 0, 0, 1},
    {43, u"AddressRange", 0, 0, 4},
    {44, u"PeriodicIntr", 1, 0, 1},
    {45, u"EnableWarmStart", 1, 0, 1},
    {46, u"ChimneyMode", 0, 0, 1},
    {47, u"KeepHasksHalted", 0, 0, 1},
};

} // namespace Keyword
