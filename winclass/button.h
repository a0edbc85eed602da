#pragma once

#include "winclass/window.h"

/// A push button, check box or radio button.
class CButton : public CWnd {
public:
    using CWnd::CWnd;

    bool GetCheck() const { return SendMessage(BM_GETCHECK) == BST_CHECKED; }
    void SetCheck(bool checked) const { SendMessage(BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED); }
};
