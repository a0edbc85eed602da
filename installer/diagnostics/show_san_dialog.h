#pragma once

#include "installer/diagnostics/san_topology.h"
#include "installer/diagnostics/scroll_manager.h"
#include "win32/gdi_object.h"
#include "winclass/dialog.h"

#include <list>
#include <optional>

/// Adapters in a left column, targets in a right one, and a line from each adapter to each of its targets. Labels and
/// pictures are controls that scroll with the content; the buttons stay at the foot of the window.
class ShowSanDialog : public CDialog {
public:
    ShowSanDialog(SanTopology san, bool finish);

private:
    MessageMap GetMessageMap() const override;
    bool OnInitDialog() override;
    void OnClose();
    LRESULT OnCtlColor();
    void OnPaint();
    LRESULT OnMouseActivate(WPARAM wParam, LPARAM lParam);
    void OnVScroll(WPARAM wParam, LPARAM lParam);
    void OnHScroll(WPARAM wParam, LPARAM lParam);
    LRESULT OnMouseWheel(WPARAM wParam, LPARAM);
    void OnSize(WPARAM wParam, LPARAM lParam);

    void showIntroduction();
    void createButtons();
    void placeButtons();
    void showNoAdapterMessage();
    /// Answers the height of the content.
    int createColumns();
    void addLabel(const std::wstring& text, const RECT& place, DWORD alignment = SS_CENTER);
    /// Answers the picture's anchor.
    POINT addPicture(HBITMAP bitmap, int centre, int top);

    SanTopology m_san;
    bool m_finish;
    GdiObject<HBRUSH> m_background;
    GdiObject<HFONT> m_font;
    GdiObject<HBITMAP> m_adapterBitmap;
    GdiObject<HBITMAP> m_targetBitmap;
    std::list<CWnd> m_labelsAndPictures;
    CWnd m_okButton;
    CWnd m_cancelButton;
    std::optional<ScrollManager> m_scrolling; ///< Absent until the content is laid out.
};
