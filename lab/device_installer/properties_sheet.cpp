#include "lab/device_installer/device_installer.h"

#include "lab/device_installer/resource.h"
#include "win32/com_initialization.h"

namespace lab {
namespace {

INT_PTR CALLBACK generalPageProc(HWND page, UINT message, WPARAM, LPARAM parameter)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    Device& device = *reinterpret_cast<Device*>(reinterpret_cast<const PROPSHEETPAGEW*>(parameter)->lParam);
    SetDlgItemTextW(page, IDC_DEVICE_NAME, device.name().c_str());
    SetDlgItemTextW(page, IDC_DEVICE_LOCATION, device.text(SPDRP_LOCATION_INFORMATION).c_str());
    SetDlgItemTextW(page, IDC_HARDWARE_ID, device.text(SPDRP_HARDWAREID).c_str());
    return TRUE;
}

HPROPSHEETPAGE createGeneralPage(Device& device)
{
    PROPSHEETPAGEW page{};
    page.dwSize = sizeof page;
    page.hInstance = GetModuleHandleW(nullptr);
    page.pszTemplate = MAKEINTRESOURCEW(IDD_GENERAL);
    page.pfnDlgProc = generalPageProc;
    page.lParam = reinterpret_cast<LPARAM>(&device);
    return CreatePropertySheetPageW(&page);
}

} // namespace

void showPropertiesSheet(const CoInstaller& coInstaller, const GUID& adapter)
{
    const ComInitialization com(COINIT_APARTMENTTHREADED);
    Device device(adapter);
    std::vector<HPROPSHEETPAGE> pages = coInstaller.addPages(device);
    pages.insert(pages.begin(), createGeneralPage(device));
    const std::wstring title = device.name() + L" Properties";

    PROPSHEETHEADERW sheet{};
    sheet.dwSize = sizeof sheet;
    sheet.dwFlags = PSH_NOAPPLYNOW | PSH_NOCONTEXTHELP;
    sheet.pszCaption = title.c_str();
    sheet.nPages = pages.size();
    sheet.phpage = pages.data();
    sheet.nStartPage = pages.size() > 1 ? 1 : 0;
    require(PropertySheetW(&sheet) >= 0, "show the Properties sheet");
}

} // namespace lab
