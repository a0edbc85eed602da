#include "winclass/dialog.h"

#include "winclass/module.h"

#include <algorithm>
#include <new>

namespace {

/// Centres the window over its owner, or on the screen, and keeps its caption within reach.
void centre(HWND window)
{
    HWND owner = GetWindow(window, GW_OWNER);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(owner ? owner : window, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& screen = monitor.rcWork;
    const RECT around = owner ? CWnd(owner).GetWindowRect() : screen;
    const RECT own = CWnd(window).GetWindowRect();

    const LONG width = own.right - own.left;
    const LONG height = own.bottom - own.top;
    const LONG x = std::max(screen.left, std::min((around.left + around.right - width) / 2, screen.right - width));
    const LONG y = std::max(screen.top, std::min((around.top + around.bottom - height) / 2, screen.bottom - height));
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace

CDialog::CDialog(UINT templateId, const CWnd* parent)
    : m_templateId(templateId), m_parent(parent ? GetAncestor(parent->GetSafeHwnd(), GA_ROOT) : nullptr)
{
}

INT_PTR CDialog::DoModal()
{
    const ManifestScope manifest;
    return DialogBoxParamW(resourceModule(), MAKEINTRESOURCEW(m_templateId), m_parent, dialogProc,
                           reinterpret_cast<LPARAM>(this));
}

void CDialog::CenterWindow() const
{
    centre(GetSafeHwnd());
}

LRESULT CDialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && wParam == IDOK)
        OnOK();
    else if (message == WM_COMMAND && wParam == IDCANCEL)
        OnCancel();
    else
        return CWnd::DefWindowProc(message, wParam, lParam);
    return 0;
}

bool CDialog::initialise(HWND window)
{
    SubclassWindow(window);
    DoDataExchange();
    return OnInitDialog();
}

INT_PTR CDialog::dialogProc(HWND window, UINT message, WPARAM, LPARAM lParam)
{
    if (message != WM_INITDIALOG)
        return FALSE;
    try {
        const bool defaultFocus = reinterpret_cast<CDialog*>(lParam)->initialise(window);
        centre(window);
        return defaultFocus;
    } catch (const std::bad_alloc&) {
        ::EndDialog(window, -1);
        return FALSE;
    }
}
