#include "lab/device_installer/device_installer.h"

#include "lab/device_installer/stand_ins.h"
#include "lab/machine/control.h"
#include "win32/fixed_text.h"

namespace lab {
namespace {

/// What the installer knows of the device, for the length of one call of the co-installer.
struct Installation {
    std::optional<SP_ADDPROPERTYPAGE_DATA> pages;
    std::optional<std::wstring> infFile;
};

thread_local Installation* installation = nullptr;

BOOL failWith(DWORD error)
{
    SetLastError(error);
    return FALSE;
}

BOOL WINAPI getClassInstallParams(HDEVINFO, SP_DEVINFO_DATA*, SP_CLASSINSTALL_HEADER* header, DWORD size, DWORD*)
{
    if (!installation->pages)
        return failWith(ERROR_NO_CLASSINSTALL_PARAMS);
    if (header->cbSize != sizeof *header || size < sizeof(SP_ADDPROPERTYPAGE_DATA))
        return failWith(ERROR_INVALID_USER_BUFFER);
    *reinterpret_cast<SP_ADDPROPERTYPAGE_DATA*>(header) = *installation->pages;
    return TRUE;
}

BOOL WINAPI setClassInstallParams(HDEVINFO, SP_DEVINFO_DATA*, SP_CLASSINSTALL_HEADER* header, DWORD size)
{
    const auto* pages = reinterpret_cast<const SP_ADDPROPERTYPAGE_DATA*>(header);
    if (size != sizeof *pages || header->InstallFunction != DIF_ADDPROPERTYPAGE_ADVANCED ||
        pages->NumDynamicPages > MAX_INSTALLWIZARD_DYNAPAGES)
        return failWith(ERROR_INVALID_PARAMETER);
    installation->pages = *pages;
    return TRUE;
}

BOOL WINAPI getSelectedDriver(HDEVINFO, SP_DEVINFO_DATA*, SP_DRVINFO_DATA_W* driver)
{
    if (driver->cbSize != sizeof *driver && driver->cbSize != sizeof(SP_DRVINFO_DATA_V1_W))
        return failWith(ERROR_INVALID_USER_BUFFER);
    return installation->infFile ? TRUE : failWith(ERROR_NO_DRIVER_SELECTED);
}

/// Fills the fixed part and complains of the room for the hardware ids, as Windows does for a buffer of that size.
BOOL WINAPI getDriverDetail(HDEVINFO, SP_DEVINFO_DATA*, SP_DRVINFO_DATA_W*, SP_DRVINFO_DETAIL_DATA_W* detail,
                            DWORD size, DWORD*)
{
    if (!installation->infFile || size < sizeof *detail || detail->cbSize != sizeof *detail)
        return failWith(ERROR_INVALID_USER_BUFFER);
    copyText(detail->InfFileName, *installation->infFile);
    return failWith(ERROR_INSUFFICIENT_BUFFER);
}

ULONGLONG WINAPI getTickCount()
{
    return uptimeMilliseconds();
}

DWORD callCoInstaller(const Library& library, DI_FUNCTION function, Device* device, Installation& known)
{
    using Entry = DWORD CALLBACK(DI_FUNCTION, HDEVINFO, SP_DEVINFO_DATA*, COINSTALLER_CONTEXT_DATA*);
    Entry* entry = library.find<Entry>("tkCoTeamInstaller");
    require(entry, "find tkCoTeamInstaller");

    COINSTALLER_CONTEXT_DATA context{};
    installation = &known;
    const DWORD result = entry(function, device ? device->set() : nullptr, device ? device->data() : nullptr, &context);
    installation = nullptr;
    return result;
}

} // namespace

CoInstaller::CoInstaller() : m_library(L"rvCoTeam.dll")
{
    require(module(), "load rvCoTeam.dll");
    patchImport("SetupDiGetClassInstallParamsW", getClassInstallParams);
    patchImport("SetupDiSetClassInstallParamsW", setClassInstallParams);
    patchImport("SetupDiGetSelectedDriverW", getSelectedDriver);
    patchImport("SetupDiGetDriverInfoDetailW", getDriverDetail);
    patchImport("CoCreateInstance", labCoCreateInstance);
    patchImport("GetAdaptersInfo", labGetAdaptersInfo);
    patchImport("GetTickCount64", getTickCount);
}

DWORD CoInstaller::call(DI_FUNCTION function, Device* device) const
{
    Installation nothing;
    return callCoInstaller(m_library, function, device, nothing);
}

std::vector<HPROPSHEETPAGE> CoInstaller::addPages(Device& device, const std::vector<HPROPSHEETPAGE>& listed) const
{
    Installation known;
    SP_ADDPROPERTYPAGE_DATA& pages = known.pages.emplace();
    if (listed.size() > std::size(pages.DynamicPages))
        throw std::runtime_error("a sheet cannot list so many pages");
    pages.ClassInstallHeader = {sizeof pages.ClassInstallHeader, DIF_ADDPROPERTYPAGE_ADVANCED};
    pages.NumDynamicPages = listed.size();
    std::ranges::copy(listed, pages.DynamicPages);

    require(callCoInstaller(m_library, DIF_ADDPROPERTYPAGE_ADVANCED, &device, known) == NO_ERROR, "add the pages");
    return {pages.DynamicPages, pages.DynamicPages + pages.NumDynamicPages};
}

DWORD CoInstaller::finishInstall(Device& device, const std::optional<std::wstring>& infFile) const
{
    Installation known{std::nullopt, infFile};
    return callCoInstaller(m_library, DIF_NEWDEVICEWIZARD_FINISHINSTALL, &device, known);
}

} // namespace lab
