#include "tkvtmfc/frame/management_page.h"

#include "tkvtmfc/frame/resource.h"

#include <utility>

bool CPropertyPage_Management::OnInitDialog()
{
    imgDeviceClasses.LoadDeviceClassIcons();
    DDX_Control(IDC_HOW_TO, ctlHowTo);
    ctlHowTo.SetBackgroundColor(paperColour);
    return true;
}

void CPropertyPage_Management::OnRefreshMessage()
{
    if (const BusyScope busy{m_busy}; busy && bPageActive)
        refresh();
}

bool CPropertyPage_Management::createStatusBar()
{
    return std::exchange(m_statusBarTried, true) || m_statusBar.Create(*this);
}

void CPropertyPage_Management::OnSetActive()
{
    // The sheet may activate the page that it already shows.
    OnKillActive();

    GetParent().EnableWindow(false);
    bPageActive = activate();
    GetParent().EnableWindow(true);
    if (!bPageActive)
        return;

    if (!m_watch)
        m_watch.emplace(GetSafeHwnd(), m_busy);
    m_watch->setActive(true);
    PostMessage(WM_REFRESH_PAGE);
}

void CPropertyPage_Management::OnKillActive()
{
    if (m_watch)
        m_watch->setActive(false);
    if (std::exchange(bPageActive, false))
        deactivate();
}

void CPropertyPage_Management::OnDestroy()
{
    OnKillActive();
    // A static control does not free the picture that its template made it load.
    DeleteObject(reinterpret_cast<HBITMAP>(GetDlgItem(IDC_LOGO).SendMessage(STM_SETIMAGE, IMAGE_BITMAP)));
}

bool CPropertyPage_Management::OnSetCursor() const
{
    if (m_statusBar.isRunning())
        CWaitCursor::Restore();
    return m_statusBar.isRunning();
}

LRESULT CPropertyPage_Management::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY)
        OnDestroy();

    if (message == WM_REFRESH_PAGE) {
        OnRefreshMessage();
        return 0;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == ID_HELP) {
        OnHelp();
        return 0;
    }
    if (message == WM_SETCURSOR && OnSetCursor())
        return TRUE;
    return CPropertyPage::DefWindowProc(message, wParam, lParam);
}
