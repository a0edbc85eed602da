// The driver's entries in the system event log. Their texts are in events.mc. Up to DISPATCH_LEVEL.
#pragma once

#include "rvim5x/kernel/text.h"

enum class LogEvent : uint32_t {
    LowMemory = 0xC0011000,
    AdapterUnavailable = 0xC0011005,
    ConfigurationUnreadable = 0xC0011008,
    InvalidConfiguration = 0x80011009,
    NoMemberForFailover = 0xC001100D,
    FailedOver = 0x8001100E,
    FailedBack = 0x4001100F,
    PrimaryRestoredWithoutLink = 0x80011010,
    NoDistributionEntry = 0x80011011,
    LinkDown = 0x80011013,
    LinkUp = 0x40011014,
    MtuMismatch = 0xC0011015,
    LookaheadMismatch = 0x80011016,
    MacOptionsMismatch = 0xC0011017,
    MulticastMismatch = 0xC0011019,
    OffloadMismatch = 0xC001101A,
    RssMismatch = 0xC001101B,
    JoinFailedOnRegistry = 0xC001101D,
    JoinFailedOnMemory = 0xC001101E,
    JoinFailedOnProperty = 0xC001101F,
    JoinFailedOnLimit = 0xC0011020,
    MemberRemoved = 0x80011021,
    NoVlanSupport = 0x80011022,
};

/// Stands in for the OID of a join failure that no request caused.
inline constexpr NDIS_OID noOid = 0;

void rvLogInit(DRIVER_OBJECT* driver);
void rvLog(LogEvent event);
/// Names the adapter in place of the product.
void rvLogAbout(LogEvent event, const OwnedText& adapterName);
void rvLogJoinFailedOnProperty(NDIS_OID failedOid, NDIS_STATUS status);
/// Logs in the name of a virtual adapter.
void rvLogForAdapter(LogEvent event, NDIS_HANDLE miniport);
