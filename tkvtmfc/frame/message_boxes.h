// The library's message boxes. Each pauses the progress while it is open. A null caption is the library's name.
#pragma once

#include "tkvtapi/result.h"
#include "winclass/window.h"

inline constexpr wchar_t rebootRequiredText[] =
    L"Another application is using the teamed adapter. System reboot is required to complete the operation.\n";
inline constexpr wchar_t teamingBusyText[] = L"Teaming is busy on other operations.";

/// Answers the button that was pressed.
int showMessage(const CWnd& owner, const std::wstring& text, UINT type, const wchar_t* caption = nullptr);
void showError(const CWnd& owner, const std::wstring& text, const wchar_t* caption = nullptr);
/// True for Yes.
bool askQuestion(const CWnd& owner, const std::wstring& text);

/// Shows nothing for success, the reboot warning for RebootRequired, and an error for anything else: failureText, or
/// without one the result's own text. Answers whether the change was made.
bool reportResult(const CWnd& owner, tkvt_result_t result, const std::wstring& failureText = {});
