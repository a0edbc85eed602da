#pragma once

#include "winclass/window.h"

/// An index of CB_ERR stands for no entry.
class CComboBox : public CWnd {
public:
    using CWnd::CWnd;

    void ResetContent() const { SendMessage(CB_RESETCONTENT); }
    /// Answers the new entry's index.
    int AddString(const std::wstring& text) const { return SendMessage(CB_ADDSTRING, 0, text.c_str()); }
    void DeleteString(int index) const { SendMessage(CB_DELETESTRING, index); }
    int GetCount() const { return SendMessage(CB_GETCOUNT); }
    /// Case is ignored.
    int FindStringExact(const std::wstring& text) const { return SendMessage(CB_FINDSTRINGEXACT, -1, text.c_str()); }
    /// Adds the text unless an entry has it already. Answers that entry's index.
    int AddUniqueString(const std::wstring& text) const
    {
        const int found = FindStringExact(text);
        return found == CB_ERR ? AddString(text) : found;
    }

    /// Typing into the box takes the selection away.
    int GetCurSel() const { return SendMessage(CB_GETCURSEL); }
    void SetCurSel(int index) const { SendMessage(CB_SETCURSEL, index); }
};
