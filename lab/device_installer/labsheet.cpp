// usage: labsheet.exe [ADAPTER]
//
// Finishes the installation of an adapter and shows its Properties sheet. ADAPTER is a part of its name; without it,
// the adapter is the privileged function of the partitionable card.
#include "lab/device_installer/device_installer.h"
#include "lab/netcfg/adapters.h"

#include <shlwapi.h>

#include <cstdio>

namespace {

/// A whole name wins over a part of an earlier one.
std::optional<GUID> findAdapter(const wchar_t* name)
{
    std::optional<GUID> found;
    for (const AdapterRecord& adapter : lab::presentAdapters()) {
        if (lstrcmpiW(adapter.displayName, name) == 0 || (!found && StrStrIW(adapter.displayName, name)))
            found = adapter.guid;
    }
    return found;
}

void listAdapters(const wchar_t* unknownName)
{
    std::fprintf(stderr, "error: no adapter is called '%ls'. The lab machine has:\n", unknownName);
    for (const AdapterRecord& adapter : lab::presentAdapters())
        std::fprintf(stderr, "  %ls\n", adapter.displayName);
}

/// Without a display Wine makes no window, and a sheet ends as if it had been cancelled.
bool hasDisplay()
{
    return DestroyWindow(CreateWindowW(L"STATIC", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr));
}

} // namespace

int wmain(int argc, wchar_t** argv)
try {
    const std::optional<GUID> adapter = argc > 1 ? findAdapter(argv[1]) : lab::privilegedAdapter();
    if (!adapter) {
        listAdapters(argv[1]);
        return 1;
    }
    if (!hasDisplay())
        throw std::runtime_error(
            "the Properties sheet needs a display, and the one that DISPLAY names does not answer");
    const lab::CoInstaller coInstaller;
    lab::Device device(*adapter);
    coInstaller.finishInstall(device, lab::writeDriverPackage(L"C:\\TarvikDriver"));
    lab::showPropertiesSheet(coInstaller, *adapter);
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "error: %s\n", error.what());
    return 1;
}
