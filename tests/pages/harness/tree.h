#pragma once

#include "tests/pages/harness/controls.h"

namespace ui {

/// The texts from a root down to an item. A text that ends in "*" stands for the first item that begins so.
using Path = Texts;

/// The context menu that is open.
class Menu {
public:
    /// Fails when no menu is open.
    explicit Menu(const Window& owner);
    static bool isOpen();

    /// Of the menu, or of the submenu with this label.
    Texts enabledItems(const std::wstring& submenu = {}) const;
    /// By the keyboard. Fails for a greyed item.
    void choose(const std::wstring& item) const;
    void choose(const std::wstring& submenu, const std::wstring& item) const;
    void dismiss() const;

private:
    void highlight(HMENU menu, const std::wstring& item) const;

    Window m_owner;
    HMENU m_menu;
};

class Tree : public Window {
public:
    using Window::Window;

    /// With an empty path, the roots.
    Texts children(const Path& path = {}) const;
    /// Everything below an item, each level indented by two more blanks.
    Texts outline(const Path& path = {}) const;
    int image(const Path& path) const;
    Path selection() const;

    void select(const Path& path) const;
    void doubleClick(const Path& path) const;
    /// Presses the right mouse button on the item.
    Menu openMenu(const Path& path) const;
};

} // namespace ui
