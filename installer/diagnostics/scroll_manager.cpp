/*
 * Keeps a pixel position for each axis and moves the window's contents, child windows included,
 * whenever that position changes. updateScrollInfo sets the vertical page and must run before the
 * first vertical scroll; turnWheel turns a wheel message into calls of scroll, which asks
 * distanceFor how far to go. The position held here and the one in the bar are changed together,
 * because updateScrollInfo works out its shift from the difference.
 */
#include "installer/diagnostics/scroll_manager.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int lineDistance = 60;
/// The system's default for one notch of the wheel, which scrolls one of our lines.
constexpr UINT textLinesPerLine = 3;

SCROLLINFO scrollInfo(UINT mask)
{
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = mask;
    return info;
}

} // namespace

ScrollManager::ScrollManager(HWND window, SIZE display)
    : m_window(window), m_horizontal{display.cx}, m_vertical{display.cy}
{
}

// Adds the height of a horizontal bar back to the client area if the frame reaches that far down.
// With a client bottom of 460 and a bar of 17, a frame bottom at 480 gives 477, but one at 468
// gives 460.
int ScrollManager::heightWithoutScrollBar() const
{
    RECT client{};
    GetClientRect(m_window, &client);
    RECT frame{};
    GetWindowRect(m_window, &frame);
    POINT corner{frame.right, frame.bottom};
    ScreenToClient(m_window, &corner);

    const int heightened = client.bottom + GetSystemMetrics(SM_CYHSCROLL);
    return corner.y >= heightened ? heightened : client.bottom;
}

void ScrollManager::updateScrollInfo()
{
    auto& [display, page, position] = m_vertical;
    const int height = heightWithoutScrollBar();
    SCROLLINFO info = scrollInfo(SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL);
    if (height < display) {
        // Keeps the position in proportion to the page: 200 with a page of 400 becomes 150 when
        // the page shrinks to 300. A page of 0, as on the first call, has no proportion to keep
        // and would divide by zero.
        if (page > 0)
            position = static_cast<int>(static_cast<double>(position) * height / page);
        page = height;
        position = std::min(position, display - page - 1);
        info.nMax = display - 1;
    } else {
        page = 0;
        position = 0;
    }
    info.nPage = page;
    info.nPos = position;

    // Read before SetScrollInfo overwrites the bar's old position. A positive shift moves the
    // contents down.
    const int shift = GetScrollPos(m_window, SB_VERT) - position;
    SetScrollInfo(m_window, SB_VERT, &info, TRUE);
    if (shift != 0)
        ScrollWindow(m_window, 0, shift, nullptr, nullptr);
}

int ScrollManager::distanceFor(const Axis& axis, int bar, int request, HWND control) const
{
    // The requests of the horizontal bar have the same numbers.
    switch (request) {
    case SB_LINEUP:
        return -lineDistance;
    case SB_LINEDOWN:
        return lineDistance;
    case SB_PAGEUP:
        return -axis.page;
    case SB_PAGEDOWN:
        return axis.page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: {
        // Asks for the 32-bit track position, since the message itself carries only 16 bits of it.
        // If the query fails, nothing moves.
        SCROLLINFO info = scrollInfo(SIF_TRACKPOS);
        const bool known = GetScrollInfo(control ? control : m_window, control ? SB_CTL : bar, &info);
        return known ? info.nTrackPos - axis.position : 0;
    }
    default:
        return 0;
    }
}

void ScrollManager::scroll(int bar, int request, HWND control)
{
    Axis& axis = bar == SB_VERT ? m_vertical : m_horizontal;
    // With a display of 1000, a page of 400 and position 580, a line down asks for 640 but gets
    // 600, so the contents move up by 20. The page must not exceed the display, or the range of
    // the clamp would be reversed.
    const int position =
        std::clamp(axis.position + distanceFor(axis, bar, request, control), 0, axis.display - axis.page);
    const int shift = axis.position - position;
    if (shift == 0)
        return;
    axis.position = position;
    SetScrollPos(m_window, bar, position, TRUE);
    ScrollWindow(m_window, bar == SB_HORZ ? shift : 0, bar == SB_VERT ? shift : 0, nullptr, nullptr);
}

void ScrollManager::turnWheel(int delta)
{
    if (m_vertical.page == 0)
        return;

    UINT textLines = textLinesPerLine;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &textLines, 0);
    const bool down = delta <= 0;
    // Must come before the multiplication below, as WHEEL_PAGESCROLL is a marker and not a count.
    if (textLines == WHEEL_PAGESCROLL) {
        scroll(SB_VERT, down ? SB_PAGEDOWN : SB_PAGEUP);
        return;
    }
    // At three text lines a notch, a delta of -240 is two notches and scrolls two lines down, 120
    // pixels. A delta of 40 is no whole notch but still scrolls one line.
    const UINT notches = std::abs(delta) / WHEEL_DELTA;
    for (UINT lines = std::max(notches * textLines / textLinesPerLine, 1U); lines > 0; --lines)
        scroll(SB_VERT, down ? SB_LINEDOWN : SB_LINEUP);
}
