#pragma once

#include "win32/gdi_object.h"
#include "winclass/window.h"

/// The device context of one WM_PAINT.
class CPaintDC {
public:
    explicit CPaintDC(const CWnd& window) : m_window(window.GetSafeHwnd()) { BeginPaint(m_window, &m_paint); }
    ~CPaintDC() { EndPaint(m_window, &m_paint); }
    CPaintDC(const CPaintDC&) = delete;
    CPaintDC& operator=(const CPaintDC&) = delete;

    /// Solid, and one pixel wide.
    void DrawLine(POINT from, POINT to, COLORREF colour) const
    {
        const GdiObject<HPEN> pen(CreatePen(PS_SOLID, 1, colour));
        HGDIOBJ previous = SelectObject(m_paint.hdc, pen.get());
        MoveToEx(m_paint.hdc, from.x, from.y, nullptr);
        LineTo(m_paint.hdc, to.x, to.y);
        SelectObject(m_paint.hdc, previous);
    }

private:
    HWND m_window;
    PAINTSTRUCT m_paint{};
};
