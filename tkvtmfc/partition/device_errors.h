// How the page and its bandwidth dialog report a card that does not do as it is told.
#pragma once

#include "tkvtmfc/frame/message_boxes.h"

inline constexpr wchar_t applyFailedText[] = L"Failed to apply settings to the device";

inline void showDeviceError(const CWnd& owner, const wchar_t* text)
{
    showError(owner, text, L"Error");
}
