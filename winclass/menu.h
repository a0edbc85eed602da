#pragma once

#include "winclass/module.h"
#include "winclass/window.h"

/// A context menu: the first popup of a menu resource. Items are named by command, in submenus too.
class CMenu {
public:
    explicit CMenu(UINT resourceId)
        : m_bar(LoadMenuW(resourceModule(), MAKEINTRESOURCEW(resourceId))), m_popup(GetSubMenu(m_bar, 0))
    {
    }
    ~CMenu() { DestroyMenu(m_bar); }
    CMenu(const CMenu&) = delete;
    CMenu& operator=(const CMenu&) = delete;

    void EnableMenuItem(UINT command, bool enable) const { ::EnableMenuItem(m_popup, command, stateFlag(enable)); }
    /// A submenu has no command, so it goes by its position.
    void EnableSubMenu(UINT position, bool enable) const
    {
        ::EnableMenuItem(m_popup, position, MF_BYPOSITION | stateFlag(enable));
    }
    void DeleteMenu(UINT command) const { ::DeleteMenu(m_popup, command, MF_BYCOMMAND); }
    void SetMenuItemText(UINT command, std::wstring text) const
    {
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_STRING;
        item.dwTypeData = text.data();
        SetMenuItemInfoW(m_popup, command, FALSE, &item);
    }

    /// Shows the menu at a point of the screen. The owner gets the chosen command.
    void TrackPopupMenu(POINT at, const CWnd& owner) const
    {
        ::TrackPopupMenu(m_popup, TPM_LEFTALIGN | TPM_LEFTBUTTON, at.x, at.y, 0, owner.GetSafeHwnd(), nullptr);
    }

private:
    static UINT stateFlag(bool enable) { return enable ? MF_ENABLED : MF_GRAYED; }

    HMENU m_bar;
    HMENU m_popup;
};
