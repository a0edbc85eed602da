#include "winclass/rich_edit_ctrl.h"

#include <algorithm>

namespace {

constexpr int twipsPerInch = 1440;

DWORD CALLBACK readText(DWORD_PTR cookie, BYTE* buffer, LONG size, LONG* done)
{
    auto& rest = *reinterpret_cast<std::string_view*>(cookie);
    *done = static_cast<LONG>(rest.copy(reinterpret_cast<char*>(buffer), size));
    rest.remove_prefix(*done);
    return 0;
}

CHARFORMATW faceAndSizeOf(const CWnd& window)
{
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(window.SendMessage(WM_GETFONT)), sizeof font, &font);
    HDC screen = GetDC(nullptr);
    const int pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);

    CHARFORMATW format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_FACE | CFM_SIZE;
    format.yHeight = MulDiv(std::abs(font.lfHeight), twipsPerInch, pixelsPerInch);
    std::ranges::copy(font.lfFaceName, format.szFaceName);
    return format;
}

} // namespace

void CRichEditCtrl::SetRichText(std::string_view rtf) const
{
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&rtf), 0, readText};
    SendMessage(EM_STREAMIN, SF_RTF, &stream);
    CHARFORMATW format = faceAndSizeOf(GetParent());
    SendMessage(EM_SETCHARFORMAT, SCF_ALL, &format);
    SendMessage(EM_SETSEL, 0, 0);
    SendMessage(WM_VSCROLL, SB_TOP);
}

MessageMap CRichEditCtrl::GetMessageMap() const
{
    static constexpr MessageMapEntry entries[] = {onMessage<&CRichEditCtrl::OnGetDlgCode>(WM_GETDLGCODE)};
    return entries;
}
