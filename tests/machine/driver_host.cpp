// Wine runs no 32-bit kernel service on a 64-bit machine, so this program does for the 32-bit drivers what Wine's
// driver host would: it loads them, calls their entries, prints "ready" and serves their devices until it is ended.
//
// It sends no device request itself: that can bring a signal, which a threaded program does not survive under qemu.
#include "tests/machine/driver_image.h"
#include "win32/library.h"

#include <winternl.h>

#include <cstdio>

namespace {

using DriverEntry = NTSTATUS NTAPI(void* driver, UNICODE_STRING* registryPath);

bool loadDriver(const Library& kernel, const std::wstring& file, const wchar_t* objectName)
{
    const HMODULE image = LoadLibraryW(file.c_str());
    UNICODE_STRING name;
    RtlInitUnicodeString(&name, objectName);
    const auto createDriver = kernel.find<NTSTATUS NTAPI(UNICODE_STRING*, DriverEntry*)>("IoCreateDriver");
    if (image && createDriver(&name, inImage<DriverEntry>(image, headerOf(image).AddressOfEntryPoint)) == 0)
        return true;
    std::fprintf(stderr, "%ls did not load\n", file.c_str());
    return false;
}

} // namespace

int main()
{
    const Library kernel(L"ntoskrnl.exe");
    if (!loadDriver(kernel, L"labbus.sys", L"\\Driver\\LabBus") ||
        !loadDriver(kernel, shippedDriverPath(), L"\\Driver\\RvZorv"))
        return 1;
    std::puts("ready");
    std::fflush(stdout);

    const HANDLE neverStop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    return kernel.find<NTSTATUS(HANDLE)>("wine_ntoskrnl_main_loop")(neverStop);
}
