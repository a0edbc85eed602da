#include "tkvtmfc/frame/message_boxes.h"

#include "tkvtmfc/frame/progress.h"

int showMessage(const CWnd& owner, const std::wstring& text, UINT type, const wchar_t* caption)
{
    const ProgressPause pause;
    return owner.MessageBox(text, type, caption);
}

void showError(const CWnd& owner, const std::wstring& text, const wchar_t* caption)
{
    showMessage(owner, text, MB_ICONHAND, caption);
}

bool askQuestion(const CWnd& owner, const std::wstring& text)
{
    return showMessage(owner, text, MB_ICONQUESTION | MB_YESNO) == IDYES;
}

bool reportResult(const CWnd& owner, tkvt_result_t result, const std::wstring& failureText)
{
    if (result == tkvt_result_t::Success)
        return true;
    if (result == tkvt_result_t::RebootRequired) {
        showMessage(owner, rebootRequiredText, MB_ICONEXCLAMATION);
        return true;
    }
    showError(owner, failureText.empty() ? tkvt_error_text(result) : failureText);
    return false;
}
