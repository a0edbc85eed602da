#include "winclass/window.h"

#include "winclass/module.h"

#include <new>

namespace {
constexpr UINT_PTR subclassId = 0;
/// The window property that leads from a control to its object.
constexpr wchar_t objectProperty[] = L"winclass.object";
} // namespace

CWnd::~CWnd()
{
    HWND window = m_hWnd;
    detach();
    if (m_created && window)
        DestroyWindow(window);
}

bool CWnd::CreateChild(const wchar_t* className, const std::wstring& text, DWORD style, const RECT& place,
                       const CWnd& parent, UINT id, DWORD extendedStyle)
{
    const ManifestScope manifest;
    HWND window = CreateWindowExW(extendedStyle, className, text.c_str(), style | WS_CHILD, place.left, place.top,
                                  place.right - place.left, place.bottom - place.top, parent.m_hWnd,
                                  reinterpret_cast<HMENU>(UINT_PTR{id}), resourceModule(), nullptr);
    if (!window)
        return false;
    SubclassWindow(window);
    m_created = true;
    SendMessage(WM_SETFONT, parent.SendMessage(WM_GETFONT));
    return true;
}

std::wstring CWnd::GetWindowText() const
{
    std::wstring text(GetWindowTextLengthW(m_hWnd), L'\0');
    text.resize(::GetWindowTextW(m_hWnd, text.data(), static_cast<int>(text.size()) + 1));
    return text;
}

void CWnd::RedrawWindow() const
{
    // A null handle would repaint the whole desktop.
    if (m_hWnd)
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

RECT CWnd::GetClientRect() const
{
    RECT area{};
    ::GetClientRect(m_hWnd, &area);
    return area;
}

RECT CWnd::GetWindowRect() const
{
    RECT area{};
    ::GetWindowRect(m_hWnd, &area);
    return area;
}

void CWnd::MoveWindow(const RECT& place) const
{
    ::MoveWindow(m_hWnd, place.left, place.top, place.right - place.left, place.bottom - place.top, TRUE);
}

int CWnd::MessageBox(const std::wstring& text, UINT type, const wchar_t* caption) const
{
    HWND owner = GetAncestor(m_hWnd, GA_ROOT);
    if (!IsWindowEnabled(owner))
        owner = GetLastActivePopup(owner);
    return ::MessageBoxW(owner, text.c_str(), caption ? caption : applicationName().c_str(), type);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    return DefSubclassProc(m_hWnd, message, wParam, lParam);
}

void CWnd::SubclassWindow(HWND window)
{
    m_hWnd = window;
    m_subclassed = SetWindowSubclass(window, subclassProc, subclassId, reinterpret_cast<DWORD_PTR>(this));
    if (m_subclassed)
        SetPropW(window, objectProperty, this);
}

void CWnd::detach()
{
    if (m_subclassed) {
        RemovePropW(m_hWnd, objectProperty);
        RemoveWindowSubclass(m_hWnd, subclassProc, subclassId);
    }
    m_subclassed = false;
    m_hWnd = nullptr;
}

CWnd* CWnd::fromHandle(HWND window)
{
    return static_cast<CWnd*>(GetPropW(window, objectProperty));
}

LRESULT CWnd::subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR object)
{
    CWnd& self = *reinterpret_cast<CWnd*>(object);
    if (message == WM_NCDESTROY) {
        self.detach();
        return DefSubclassProc(window, message, wParam, lParam);
    }

    // No exception may unwind through the system's frames.
    try {
        return self.dispatch(message, wParam, lParam);
    } catch (const std::bad_alloc&) {
        ::MessageBoxW(window, L"Out of memory.", nullptr, MB_ICONHAND);
        return 0;
    }
}

const MessageMapEntry* CWnd::findEntry(UINT message, UINT code, UINT id) const
{
    for (const MessageMapEntry& entry : GetMessageMap()) {
        if (entry.message == message && entry.code == code && id >= entry.firstId && id <= entry.lastId)
            return &entry;
    }
    return nullptr;
}

LRESULT CWnd::dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Overrides of DefWindowProc open windows too, so it is not for the map's handlers alone.
    const ManifestScope manifest;
    UINT code = 0;
    UINT id = 0;
    if (message == WM_COMMAND) {
        code = HIWORD(wParam);
        id = LOWORD(wParam);
    } else if (message == WM_NOTIFY) {
        const NMHDR& header = *reinterpret_cast<NMHDR*>(lParam);
        code = header.code;
        id = static_cast<UINT>(header.idFrom);
        CWnd* sender = fromHandle(header.hwndFrom);
        if (const MessageMapEntry* entry = sender ? sender->findEntry(reflectedNotifyMessage, code, 0) : nullptr)
            return entry->invoke(*sender, wParam, lParam);
    }

    const MessageMapEntry* entry = findEntry(message, code, id);
    return entry ? entry->invoke(*this, wParam, lParam) : DefWindowProc(message, wParam, lParam);
}
