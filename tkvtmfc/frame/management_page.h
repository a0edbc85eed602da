#pragma once

#include "tkvtmfc/frame/device_images.h"
#include "tkvtmfc/frame/event_sink.h"
#include "tkvtmfc/frame/progress.h"
#include "winclass/property_page.h"
#include "winclass/rich_edit_ctrl.h"
#include "winclass/tree_ctrl.h"

#include <optional>

/// The light yellow behind the trees and the explanatory texts.
inline constexpr COLORREF paperColour = RGB(255, 255, 235);

/// What both pages have: a status bar, the icons, help, and a refresh on activation and when adapters change.
class CPropertyPage_Management : public CPropertyPage {
public:
    /// Its window exists from the first successful activation.
    CStatusBar_Progress& statusBar() { return m_statusBar; }

protected:
    CPropertyPage_Management(UINT templateId, BusyFlag& busy) : CPropertyPage(templateId), m_busy(busy) {}

    /// The page's own part of an activation, with the sheet disabled. It calls createStatusBar.
    /// After true, the page watches the adapters and gets a refresh.
    virtual bool activate() = 0;
    /// Undoes a successful activate, when the page is left or the sheet cancelled.
    virtual void deactivate() {}
    /// Reads everything again, with the page's busy flag held.
    virtual void refresh() = 0;

    /// Loads the icons and binds ctlHowTo.
    bool OnInitDialog() override;
    /// Handles WM_REFRESH_PAGE: refreshes, unless the page is busy.
    void OnRefreshMessage();
    /// Only the first call tries, and so only it can fail: later activations do without a bar that could not be made.
    bool createStatusBar();

    CImageList_DeviceClasses imgDeviceClasses;
    CRichEditCtrl ctlHowTo;

private:
    void OnSetActive() final;
    void OnKillActive() final;
    void OnCancel() final { OnKillActive(); }
    void OnDestroy();
    static void OnHelp() { g_TheApp.ShowHelpContents(); }
    /// Keeps the wait cursor during a progress run. False leaves the cursor to the system.
    bool OnSetCursor() const;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) final;

    BusyFlag& m_busy;
    bool bPageActive = false;
    bool m_statusBarTried = false;
    std::optional<AdapterWatch> m_watch;
    CStatusBar_Progress m_statusBar;
};
