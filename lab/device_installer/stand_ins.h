// The functions that take the place of Wine's in the co-installer's import table.
#pragma once

#include <windows.h>

#include <iphlpapi.h>

namespace lab {

/// Makes the lab's WMI locator and unsecured apartment, and leaves every other class to COM.
HRESULT WINAPI labCoCreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID id, void** object);

ULONG WINAPI labGetAdaptersInfo(IP_ADAPTER_INFO* adapters, ULONG* size);

} // namespace lab
