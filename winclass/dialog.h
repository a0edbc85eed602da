#pragma once

#include "winclass/window.h"

/// A modal dialog made from a template of the module's resources.
class CDialog : public CWnd {
public:
    /// The parent may be null.
    CDialog(UINT templateId, const CWnd* parent);

    /// Runs the dialog, centred over its parent. Answers the result given to EndDialog, or -1 when it cannot open.
    INT_PTR DoModal();
    void EndDialog(INT_PTR result) const { ::EndDialog(GetSafeHwnd(), result); }

    std::wstring GetDlgItemText(int id) const { return GetDlgItem(id).GetWindowText(); }
    void SetDlgItemText(int id, const std::wstring& text) const { GetDlgItem(id).SetWindowText(text); }
    /// Checks one button of a range of ids, and clears the others.
    void CheckRadioButton(int first, int last, int id) const { ::CheckRadioButton(GetSafeHwnd(), first, last, id); }
    /// Gives a control the focus as the Tab key would: an edit's text is selected, and the default button follows.
    void GotoDlgCtrl(int id) const { SendMessage(WM_NEXTDLGCTL, GetDlgItem(id).GetSafeHwnd(), TRUE); }

protected:
    /// Happens by itself after OnInitDialog; for a dialog that shows itself before then.
    void CenterWindow() const;
    /// Binds the control members with DDX_Control. Runs before OnInitDialog.
    virtual void DoDataExchange() {}
    void DDX_Control(int id, CWnd& control) const { control.SubclassDlgItem(id, *this); }
    /// True leaves the choice of the first focus to the system.
    virtual bool OnInitDialog() { return true; }
    /// IDOK and IDCANCEL (which Esc and the close box send too), unless the message map names them.
    virtual void OnOK() { EndDialog(IDOK); }
    virtual void OnCancel() { EndDialog(IDCANCEL); }

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    /// Takes over the new window and answers its WM_INITDIALOG.
    bool initialise(HWND window);

private:
    static INT_PTR CALLBACK dialogProc(HWND window, UINT message, WPARAM, LPARAM lParam);

    UINT m_templateId;
    HWND m_parent;
};
