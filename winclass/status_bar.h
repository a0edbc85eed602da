#pragma once

#include "winclass/window.h"

class CStatusBar : public CWnd {
public:
    static constexpr UINT controlId = 0xE801;

    /// The bar lays itself along the bottom of its parent.
    bool Create(const CWnd& parent)
    {
        return CreateChild(STATUSCLASSNAMEW, {}, WS_VISIBLE | WS_CLIPCHILDREN | CCS_BOTTOM, {}, parent, controlId);
    }
    /// The right edge of each pane; -1 stretches the last one.
    void SetParts(std::span<const int> edges) const { SendMessage(SB_SETPARTS, edges.size(), edges.data()); }
    void SetPaneText(int pane, const std::wstring& text) const { SendMessage(SB_SETTEXTW, pane, text.c_str()); }
    RECT GetItemRect(int pane) const
    {
        RECT area{};
        SendMessage(SB_GETRECT, pane, &area);
        return area;
    }
};
