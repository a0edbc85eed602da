#pragma once

#include "tkvtmfc/frame/application.h"
#include "win32/handle.h"

/// Asks a page to read everything again.
inline constexpr UINT WM_REFRESH_PAGE = WM_APP + 100;

class EventSink;

/// Subscribes to WMI's adapter events while it lives, and posts WM_REFRESH_PAGE for them to a page that is active and
/// not busy. Without WMI it does nothing.
class AdapterWatch {
public:
    AdapterWatch(HWND page, const BusyFlag& busy);
    /// Waits a second at most. A thread that is stuck in WMI keeps its sink and this library alive until it ends.
    ~AdapterWatch();
    AdapterWatch(const AdapterWatch&) = delete;
    AdapterWatch& operator=(const AdapterWatch&) = delete;

    void setActive(bool active);

private:
    EventSink* pEventSink; ///< One reference.
    Handle hThread;
};
