#pragma once

#include "winclass/window.h"

#include <richedit.h>

#include <string_view>

/// A read-only rich edit 2.0 control. RICHED20.DLL must be loaded before a template with one is used.
class CRichEditCtrl : public CWnd {
public:
    using CWnd::CWnd;

    void SetBackgroundColor(COLORREF colour) const { SendMessage(EM_SETBKGNDCOLOR, FALSE, colour); }
    /// Keeps the text this many pixels away from the border.
    void SetMargin(int margin) const
    {
        RECT area = GetClientRect();
        InflateRect(&area, -margin, -margin);
        SendMessage(EM_SETRECT, 0, &area);
    }
    /// Shows the text from its start, in the dialog's font.
    void SetRichText(std::string_view rtf) const;

private:
    MessageMap GetMessageMap() const override;
    /// The text is there to be read, so Tab, Enter and Esc stay with the dialog.
    LRESULT OnGetDlgCode() { return DLGC_WANTARROWS; }
};
