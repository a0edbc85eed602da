#pragma once

#include <windows.h>

/// Scrolls a window, its children included, over a display that may be larger than its client area.
class ScrollManager {
public:
    ScrollManager(HWND window, SIZE display);

    int verticalPosition() const { return m_vertical.position; }

    /// Fits the vertical bar to the window's present size. The horizontal bar is never set up.
    void updateScrollInfo();
    /// Carries out the request of a WM_VSCROLL (bar SB_VERT) or WM_HSCROLL (SB_HORZ), sent by `control` if not null.
    void scroll(int bar, int request, HWND control = nullptr);
    void turnWheel(int delta);

private:
    struct Axis {
        int display;
        int page = 0; ///< 0 while the display fits.
        int position = 0;
    };

    int heightWithoutScrollBar() const;
    int distanceFor(const Axis& axis, int bar, int request, HWND control) const;

    HWND m_window;
    Axis m_horizontal;
    Axis m_vertical;
};
