/*
 * Reads and works the controls of a sheet that runs on another thread. Queries go through read and
 * gestures through act, and a lookup that fails inside a gesture throws, which act passes on to
 * the test. Gestures aimed at one control call requireUsable first, whereas key presses go
 * wherever the focus is. Lambdas given to act copy what they need, because act may return while
 * the action still sits in a modal dialog that it opened.
 */
#include "tests/pages/harness/controls.h"

#include "win32/unique_resource.h"
#include "winclass/window.h"

#include <cstdio>

namespace ui {
namespace {

constexpr int maxText = 512;
// The macro shifts the image's index left by 12 bits: image 1, the empty box, is 0x1000 and image
// 2, the ticked one, 0x2000.
constexpr UINT uncheckedImage = INDEXTOSTATEIMAGEMASK(1);
constexpr UINT checkedImage = INDEXTOSTATEIMAGEMASK(2);

void saveScreenArea(const RECT& area, const std::wstring& path)
{
    const LONG width = area.right - area.left;
    const LONG height = area.bottom - area.top;
    // At 32 bits a pixel the rows need no padding, and the positive height stores them bottom-up,
    // as a BMP file does, so the pixels are written out unchanged. An area of 200 by 100 makes
    // 80,000 bytes, behind 14 + 40 = 54 bytes of headers.
    const DWORD size = width * height * sizeof(RGBQUAD);
    const BITMAPINFO format{{sizeof(BITMAPINFOHEADER), width, height, 1, 32, BI_RGB, size, 0, 0, 0, 0}, {}};
    void* pixels = nullptr;
    // Declared before the DCs and so destroyed after them, since a bitmap cannot be deleted while
    // a DC has it selected. It also owns the memory behind pixels.
    const UniqueResource<HBITMAP, DeleteObject> bitmap(
        CreateDIBSection(nullptr, &format, DIB_RGB_COLORS, &pixels, nullptr, 0));
    const UniqueResource<HDC, DeleteDC> screen(CreateDCW(L"DISPLAY", nullptr, nullptr, nullptr));
    const UniqueResource<HDC, DeleteDC> copy(CreateCompatibleDC(screen.get()));
    SelectObject(copy.get(), bitmap.get());
    BitBlt(copy.get(), 0, 0, width, height, screen.get(), area.left, area.top, SRCCOPY);

    constexpr DWORD pixelsOffset = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    const BITMAPFILEHEADER header{MAKEWORD('B', 'M'), pixelsOffset + size, 0, 0, pixelsOffset};
    const UniqueResource<FILE*, std::fclose> file(_wfopen(path.c_str(), L"wb"));
    if (!file)
        fail(L"cannot write " + path);
    std::fwrite(&header, sizeof header, 1, file.get());
    std::fwrite(&format.bmiHeader, sizeof format.bmiHeader, 1, file.get());
    std::fwrite(pixels, size, 1, file.get());
}

std::wstring cellText(const CWnd& list, int row, int column)
{
    wchar_t text[maxText] = L"";
    LVITEMW cell{};
    cell.iSubItem = column;
    cell.pszText = text;
    cell.cchTextMax = maxText;
    list.SendMessage(LVM_GETITEMTEXTW, row, &cell);
    return text;
}

void setRowState(HWND list, int row, UINT state, UINT mask)
{
    LVITEMW fields{};
    // Only the bits in the mask change, so ticking a row leaves its selection alone.
    fields.state = state;
    fields.stateMask = mask;
    CWnd(list).SendMessage(LVM_SETITEMSTATE, row, &fields);
}

} // namespace

std::wstring Window::text() const
{
    return read(m_window, [this] { return CWnd(m_window).GetWindowText(); });
}

bool Window::isChecked() const
{
    return read(m_window, [this] { return CWnd(m_window).SendMessage(BM_GETCHECK) == BST_CHECKED; });
}

bool Window::hasFocus() const
{
    // GetFocus answers for the calling thread's windows. IsChild lets a combo box count as focused
    // while the edit box inside it has the caret.
    return read(m_window, [this] { return GetFocus() == m_window || IsChild(m_window, GetFocus()); });
}

void Window::click() const
{
    requireUsable();
    act(m_window, [window = m_window] { CWnd(window).SendMessage(BM_CLICK); });
}

void Window::type(const std::wstring& text) const
{
    requireUsable();
    act(m_window, [window = m_window, text] {
        const CWnd edit(window);
        edit.SetFocus();
        edit.SendMessage(EM_SETSEL, 0, -1);
        edit.SendMessage(WM_CLEAR);
        // One WM_CHAR for each character, so that the control filters and reports them as it does
        // typed input. An empty text just clears the box.
        for (const wchar_t character : text)
            edit.SendMessage(WM_CHAR, character);
    });
}

void Window::focus() const
{
    requireUsable();
    act(m_window, [window = m_window] { SetFocus(window); });
}

void Window::pressKey(UINT key) const
{
    // Posted, so that the message loop of the dialog or of an open menu fetches the key itself.
    // The 1 is the repeat count.
    act(m_window, [window = m_window, key] { PostMessageW(GetFocus() ? GetFocus() : window, WM_KEYDOWN, key, 1); });
}

void Window::pressRealKey(BYTE key) const
{
    act(m_window, [key] {
        keybd_event(key, 0, 0, 0);
        keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
    });
}

void Window::screenshot(const std::wstring& name) const
{
    const wchar_t* folder = _wgetenv(L"RV_SHOTS");
    if (!folder)
        return;
    // Without a window manager, Wine does not tell a sheet's frame that the sheet is the active window.
    whenIdle(m_window, [] { SendMessageW(GetActiveWindow(), WM_NCACTIVATE, TRUE, 0); });
    // A job of its own, so that the repainting caused by the one before is done when the pixels
    // are copied.
    whenIdle(m_window, [&] { saveScreenArea(CWnd(m_window).GetWindowRect(), folder + (L"/" + name + L".bmp")); });
}

void Window::requireUsable() const
{
    // A modal dialog disables its owner but not the controls within, so the root window is checked
    // as well.
    if (!isVisible() || !isEnabled() || !IsWindowEnabled(GetAncestor(m_window, GA_ROOT)))
        fail(L"control " + std::to_wstring(GetDlgCtrlID(m_window)) + L" is hidden, disabled or behind a dialog");
}

HWND Window::child(int id) const
{
    HWND found = GetDlgItem(m_window, id);
    if (!found)
        fail(L"there is no control " + std::to_wstring(id));
    return found;
}

Texts Combo::items() const
{
    return read(handle(), [this] {
        const CWnd combo(handle());
        Texts items;
        for (int index = 0; index < combo.SendMessage(CB_GETCOUNT); ++index) {
            // The length leaves out the terminator, which CB_GETLBTEXT writes over the string's
            // own: for "abc" it is 3, and four characters are written.
            items.emplace_back(combo.SendMessage(CB_GETLBTEXTLEN, index), L'\0');
            combo.SendMessage(CB_GETLBTEXT, index, items.back().data());
        }
        return items;
    });
}

void Combo::choose(const std::wstring& item) const
{
    requireUsable();
    act(handle(), [window = handle(), item] {
        const CWnd combo(window);
        combo.SetFocus();
        const LRESULT index = combo.SendMessage(CB_FINDSTRINGEXACT, -1, item.c_str());
        if (index == CB_ERR)
            fail(L"the combo box does not offer " + item);
        // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE that a user's choice
        // causes is sent by hand.
        combo.SendMessage(CB_SETCURSEL, index);
        combo.GetParent().SendMessage(WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), CBN_SELCHANGE), window);
    });
}

void Combo::type(const std::wstring& text) const
{
    requireUsable();
    // A combo box without an edit box yields a null window here, which counts as hidden and so
    // makes type fail.
    Window(FindWindowExW(handle(), nullptr, WC_EDITW, nullptr)).type(text);
}

Texts List::headings() const
{
    return read(handle(), [this] {
        Texts headings;
        wchar_t text[maxText] = L"";
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT;
        column.pszText = text;
        column.cchTextMax = maxText;
        while (CWnd(handle()).SendMessage(LVM_GETCOLUMNW, headings.size(), &column))
            headings.emplace_back(text);
        return headings;
    });
}

std::vector<Texts> List::rows() const
{
    const auto columns = static_cast<int>(headings().size());
    return read(handle(), [&] {
        const CWnd list(handle());
        std::vector<Texts> rows(list.SendMessage(LVM_GETITEMCOUNT));
        for (int row = 0; row < std::ssize(rows); ++row) {
            for (int column = 0; column < columns; ++column)
                rows[row].push_back(cellText(list, row, column));
        }
        return rows;
    });
}

bool List::isChecked(const std::wstring& row) const
{
    return read(handle(), [&] {
        return CWnd(handle()).SendMessage(LVM_GETITEMSTATE, find(row), LVIS_STATEIMAGEMASK) == checkedImage;
    });
}

void List::setChecked(const std::wstring& row, bool checked) const
{
    requireUsable();
    act(handle(), [list = *this, row, checked] {
        setRowState(list.handle(), list.find(row), checked ? checkedImage : uncheckedImage, LVIS_STATEIMAGEMASK);
    });
}

void List::doubleClick(const std::wstring& row) const
{
    requireUsable();
    act(handle(), [list = *this, row] {
        const int index = list.find(row);
        // Scrolling comes first, because the rectangle is in client coordinates and a row out of
        // view cannot be clicked.
        CWnd(list.handle()).SendMessage(LVM_ENSUREVISIBLE, index);
        RECT label{LVIR_LABEL, 0, 0, 0};
        CWnd(list.handle()).SendMessage(LVM_GETITEMRECT, index, &label);
        postDoubleClick(list.handle(), label);
    });
}

/// On the list's own thread.
int List::find(const std::wstring& row) const
{
    // Sends straight to the list, since the callers are already inside read or act. Of several
    // rows with the same first cell, the first is found.
    const CWnd list(handle());
    for (int index = 0; index < list.SendMessage(LVM_GETITEMCOUNT); ++index) {
        if (cellText(list, index, 0) == row)
            return index;
    }
    fail(L"the list has no row " + row);
}

void postDoubleClick(HWND window, const RECT& area)
{
    const LPARAM middle = MAKELPARAM((area.left + area.right) / 2, (area.top + area.bottom) / 2);
    for (const UINT press : {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}) {
        // Posted, so that a control which waits for the release while it handles the press finds
        // it in the queue. The order is down, up, double-click, up.
        PostMessageW(window, press, MK_LBUTTON, middle);
        PostMessageW(window, WM_LBUTTONUP, 0, middle);
    }
}

} // namespace ui
