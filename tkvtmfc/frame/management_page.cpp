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
    if (!m_statusBar.GetSafeHwnd())
        m_hasStatusBar = m_statusBar.Create(*this);
    return m_hasStatusBar;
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

LRESULT CPropertyPage_Management::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_DESTROY) {
        OnKillActive();
        // A static control does not free the picture that its template made it load.
        DeleteObject(reinterpret_cast<HBITMAP>(GetDlgItem(IDC_LOGO).SendMessage(STM_SETIMAGE, IMAGE_BITMAP)));
    }

    if (message == WM_REFRESH_PAGE) {
        OnRefreshMessage();
        return 0;
    }
    if (message == WM_COMMAND && LOWORD(wParam) == ID_HELP) {
        g_TheApp.ShowHelpContents();
        return 0;
    }
    if (message == WM_SETCURSOR && m_statusBar.isRunning()) {
        CWaitCursor::Restore();
        return TRUE;
    }
    return CPropertyPage::DefWindowProc(message, wParam, lParam);
}
