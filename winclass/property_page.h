#pragma once

#include "winclass/dialog.h"

#include <memory>

/// A page of a property sheet that somebody else shows. Its title is the caption of its template.
class CPropertyPage : public CDialog {
public:
    explicit CPropertyPage(UINT templateId) : CDialog(templateId, nullptr), m_templateId(templateId) {}

    /// The handle owns the object from here on, and deletes it when the sheet releases the page or
    /// DestroyPropertySheetPage is called. Null on failure.
    static HPROPSHEETPAGE CreateSheetPage(std::unique_ptr<CPropertyPage> page);

protected:
    virtual void OnSetActive() {}
    virtual void OnKillActive() {}
    /// The sheet was cancelled.
    void OnCancel() override {}

    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    static INT_PTR CALLBACK pageProc(HWND window, UINT message, WPARAM, LPARAM lParam);
    static UINT CALLBACK pageCallback(HWND, UINT message, PROPSHEETPAGEW* description);

    UINT m_templateId;
};

/// The command that a page gets for F1 and for the sheet's Help button.
inline constexpr UINT ID_HELP = 0xE146;
