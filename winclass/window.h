#pragma once

#include "winclass/message_map.h"

#include <windows.h>

#include <commctrl.h>

#include <string>

/// A window. An object that created or subclassed its window gets that window's messages through its message map,
/// and loses the handle when the window is destroyed. An object made from a handle is a mere view of the window.
/// Like the handle, a const object still lets the window be changed.
class CWnd {
public:
    CWnd() = default;
    explicit CWnd(HWND window) : m_hWnd(window) {}
    /// Destroys the window if this object created it.
    virtual ~CWnd();
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND GetSafeHwnd() const { return m_hWnd; }
    /// Creates a child window, in the parent's font.
    bool CreateChild(const wchar_t* className, const std::wstring& text, DWORD style, const RECT& place,
                     const CWnd& parent, UINT id, DWORD extendedStyle = 0);
    void SubclassDlgItem(int id, const CWnd& parent) { SubclassWindow(::GetDlgItem(parent.m_hWnd, id)); }

    template <typename W = WPARAM, typename L = LPARAM>
    LRESULT SendMessage(UINT message, W wParam = 0, L lParam = 0) const
    {
        return ::SendMessageW(m_hWnd, message, asWord<WPARAM>(wParam), asWord<LPARAM>(lParam));
    }
    void PostMessage(UINT message) const { ::PostMessageW(m_hWnd, message, 0, 0); }

    std::wstring GetWindowText() const;
    void SetWindowText(const std::wstring& text) const { ::SetWindowTextW(m_hWnd, text.c_str()); }
    void EnableWindow(bool enable) const { ::EnableWindow(m_hWnd, enable); }
    void ShowWindow(bool show) const { ::ShowWindow(m_hWnd, show ? SW_SHOW : SW_HIDE); }
    void SetFocus() const { ::SetFocus(m_hWnd); }
    /// Paints now, for the times when no message loop runs.
    void RedrawWindow() const;

    RECT GetClientRect() const;
    RECT GetWindowRect() const;
    /// The place is in the parent's client coordinates.
    void MoveWindow(const RECT& place) const;

    CWnd GetParent() const { return CWnd(::GetParent(m_hWnd)); }
    template <typename Control = CWnd>
    Control GetDlgItem(int id) const
    {
        return Control(::GetDlgItem(m_hWnd, id));
    }

    /// Owned by this window's frontmost dialog. A null caption is the application's name.
    int MessageBox(const std::wstring& text, UINT type, const wchar_t* caption = nullptr) const;

protected:
    virtual MessageMap GetMessageMap() const { return {}; }
    /// Handles the messages that the map does not name. Handlers call it for the default processing.
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    void SubclassWindow(HWND window);

private:
    template <typename Word, typename Value>
    static Word asWord(Value value)
    {
        if constexpr (std::is_pointer_v<Value>)
            return reinterpret_cast<Word>(value);
        else
            return static_cast<Word>(value);
    }

    static LRESULT CALLBACK subclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                         DWORD_PTR object);
    static CWnd* fromHandle(HWND window);
    const MessageMapEntry* findEntry(UINT message, UINT code, UINT id) const;
    LRESULT dispatch(UINT message, WPARAM wParam, LPARAM lParam);
    void detach();

    HWND m_hWnd = nullptr;
    bool m_subclassed = false;
    bool m_created = false;
};

/// Shows the wait cursor while it lives.
class CWaitCursor {
public:
    CWaitCursor() : m_previous(Restore()) {}
    ~CWaitCursor() { SetCursor(m_previous); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

    /// Shows the wait cursor again, as after a message box. Answers the cursor that it replaces.
    static HCURSOR Restore() { return SetCursor(LoadCursorW(nullptr, IDC_WAIT)); }

private:
    HCURSOR m_previous;
};
