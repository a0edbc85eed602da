#include "winclass/property_page.h"

#include "winclass/module.h"

#include <new>

HPROPSHEETPAGE CPropertyPage::CreateSheetPage(std::unique_ptr<CPropertyPage> page)
{
    PROPSHEETPAGEW description{};
    description.dwSize = sizeof(PROPSHEETPAGEW_V3);
    description.dwFlags = PSP_USECALLBACK;
    description.hInstance = resourceModule();
    description.pszTemplate = MAKEINTRESOURCEW(page->m_templateId);
    description.pfnDlgProc = pageProc;
    description.pfnCallback = pageCallback;
    description.lParam = reinterpret_cast<LPARAM>(page.get());
    if (manifestContext() != INVALID_HANDLE_VALUE) {
        description.dwFlags |= PSP_USEFUSIONCONTEXT;
        description.hActCtx = manifestContext();
    }

    HPROPSHEETPAGE handle = CreatePropertySheetPageW(&description);
    if (handle)
        std::ignore = page.release();
    return handle;
}

LRESULT CPropertyPage::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_HELP) {
        SendMessage(WM_COMMAND, ID_HELP);
        return TRUE;
    }

    switch (message == WM_NOTIFY ? reinterpret_cast<NMHDR*>(lParam)->code : 0) {
    case PSN_SETACTIVE:
        OnSetActive();
        break;
    case PSN_KILLACTIVE:
        OnKillActive();
        break;
    case PSN_RESET:
        OnCancel();
        break;
    case PSN_HELP:
        SendMessage(WM_COMMAND, ID_HELP);
        break;
    default:
        // Past CDialog, because IDOK and IDCANCEL are the sheet's business and must not end a page.
        return CWnd::DefWindowProc(message, wParam, lParam); // NOLINT(bugprone-parent-virtual-call)
    }
    // The sheet's own code may read the answer from the dialog's result word.
    SetWindowLongPtrW(GetSafeHwnd(), DWLP_MSGRESULT, 0);
    return 0;
}

INT_PTR CPropertyPage::pageProc(HWND window, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    const auto& description = *reinterpret_cast<PROPSHEETPAGEW*>(lParam);
    try {
        return reinterpret_cast<CPropertyPage*>(description.lParam)->initialise(window);
    } catch (const std::bad_alloc&) {
        // No exception may unwind through the sheet's frames.
        return FALSE;
    }
}

UINT CPropertyPage::pageCallback(HWND, UINT message, PROPSHEETPAGEW* description)
{
    if (message == PSPCB_RELEASE)
        delete reinterpret_cast<CPropertyPage*>(description->lParam);
    return TRUE;
}
