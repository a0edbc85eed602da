// Dialogs and their plain controls, as an administrator sees and works them. A disabled control refuses to be worked.
#pragma once

#include "tests/pages/harness/waiting.h"

#include <vector>

namespace ui {

using Texts = std::vector<std::wstring>;

class Window {
public:
    explicit Window(HWND window) : m_window(window) {}

    HWND handle() const { return m_window; }
    template <typename Control = Window>
    Control control(int id) const
    {
        return Control(child(id));
    }

    std::wstring text() const;
    bool isOpen() const { return IsWindow(m_window); }
    bool isVisible() const { return IsWindowVisible(m_window); }
    bool isEnabled() const { return IsWindowEnabled(m_window); }
    bool isChecked() const;
    bool hasFocus() const;

    /// A button, check box or radio button.
    void click() const;
    /// Replaces the text of an edit box, key by key.
    void type(const std::wstring& text) const;
    void focus() const;
    /// The key goes to whichever control has the focus.
    void pressKey(UINT key) const;
    /// Through the system's input queue, for the keys that the system itself turns into messages: F1, the menu key.
    void pressRealKey(BYTE key) const;

    /// Saves what the screen shows in this window's place as NAME.bmp, if the variable RV_SHOTS names a folder.
    void screenshot(const std::wstring& name) const;

protected:
    void requireUsable() const;

private:
    HWND child(int id) const;

    HWND m_window;
};

class Combo : public Window {
public:
    using Window::Window;

    Texts items() const;
    void choose(const std::wstring& item) const;
    void type(const std::wstring& text) const;
};

/// A list view. A row is named by its first cell.
class List : public Window {
public:
    using Window::Window;

    Texts headings() const;
    std::vector<Texts> rows() const;
    bool isChecked(const std::wstring& row) const;
    void setChecked(const std::wstring& row, bool checked) const;
    void doubleClick(const std::wstring& row) const;

private:
    int find(const std::wstring& row) const;
};

/// Presses the left button twice in the middle of an area of the window.
void postDoubleClick(HWND window, const RECT& area);

} // namespace ui
