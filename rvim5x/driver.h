// The teaming driver: an NDIS 5.2 intermediate driver. Its protocol side binds to the members (protocol/), its
// miniport side shows each team as virtual adapters (miniport/). docs/architecture.md has the locks and lifetimes.
#pragma once

#include <ndis.h>

inline constexpr UCHAR ndisMajorVersion = 5;
inline constexpr UCHAR ndisMinorVersion = 2;

extern "C" NTSTATUS NTAPI DriverEntry(DRIVER_OBJECT* driver, UNICODE_STRING* registryPath);

void NTAPI rvVirtUnload(DRIVER_OBJECT* driver);

/// The handler for notifications that need no action.
void NTAPI rvNoOp(NDIS_HANDLE context);
