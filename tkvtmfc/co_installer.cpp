// The library's one export, which the device installer calls for every installation function of an adapter.

#include "tkvtapi/tkvtapi.h"
#include "tkvtmfc/config_tool.h"
#include "tkvtmfc/frame/adapter_guid.h"
#include "tkvtmfc/partition/partition_page.h"
#include "tkvtmfc/teams/team_page.h"

#include <new>
#include <vector>

namespace {

/// Destroying it deletes the page object too.
using SheetPage = UniqueResource<HPROPSHEETPAGE, DestroyPropertySheetPage>;

bool managesPartitions(HDEVINFO set, SP_DEVINFO_DATA& device)
{
    const GUID adapter = GetAdapterGuid(set, &device).value_or(GUID{});
    return tkvt_is_npar_supported(&adapter) != tkvt_result_t::NparNotSupported &&
           tkvt_is_adapter_privileged(&adapter) == tkvt_result_t::AdapterIsPrivileged;
}

/// The pages that apply to the device, as far as there is room.
std::vector<SheetPage> createPages(HDEVINFO set, SP_DEVINFO_DATA& device, size_t room)
{
    std::vector<SheetPage> pages;
    if (tkvt_is_teaming_installed() != tkvt_result_t::TeamingNotInstalled)
        pages.push_back(SheetPage(CPropertyPage::CreateSheetPage(std::make_unique<CPropertyPage4>())));
    if (pages.size() < room && managesPartitions(set, device))
        pages.push_back(SheetPage(CPropertyPage::CreateSheetPage(std::make_unique<CPropertyPageNpar>())));
    return pages;
}

/// Adds all of its pages or none.
void AddPropertyPages(HDEVINFO set, SP_DEVINFO_DATA& device)
{
    SP_ADDPROPERTYPAGE_DATA list{};
    list.ClassInstallHeader.cbSize = sizeof list.ClassInstallHeader;
    if (!SetupDiGetClassInstallParamsW(set, &device, &list.ClassInstallHeader, sizeof list, nullptr) ||
        list.NumDynamicPages >= MAX_INSTALLWIZARD_DYNAPAGES)
        return;

    std::vector<SheetPage> pages = createPages(set, device, MAX_INSTALLWIZARD_DYNAPAGES - list.NumDynamicPages);
    for (const SheetPage& page : pages) {
        if (!page)
            return;
        list.DynamicPages[list.NumDynamicPages++] = page.get();
    }

    if (list.NumDynamicPages > 0 &&
        SetupDiSetClassInstallParamsW(set, &device, &list.ClassInstallHeader, sizeof list)) {
        for (SheetPage& page : pages)
            page.release();
    }
}

} // namespace

extern "C" __declspec(dllexport) DWORD CALLBACK
    tkCoTeamInstaller(DI_FUNCTION function, HDEVINFO set, SP_DEVINFO_DATA* device, COINSTALLER_CONTEXT_DATA*)
{
    try {
        if (function == DIF_NEWDEVICEWIZARD_FINISHINSTALL)
            CopyAdapterConfigTool(set, device);
        else if (function == DIF_ADDPROPERTYPAGE_ADVANCED && device)
            AddPropertyPages(set, *device);
    } catch (const std::bad_alloc&) {
        TraceOut("Memory allocation failed\n");
    }
    return NO_ERROR;
}
