#pragma once

#include "winclass/image_list.h"
#include "winclass/window.h"

#include <optional>

class CTreeCtrl : public CWnd {
public:
    using CWnd::CWnd;

    /// The item that a context menu is for, and where on the screen the menu opens.
    struct MenuTarget {
        HTREEITEM item;
        POINT at;
    };

    /// The image serves the selected item too. The position is TVI_LAST or TVI_SORT.
    HTREEITEM InsertItem(const std::wstring& text, HTREEITEM parent = TVI_ROOT, int image = 0, LPARAM data = 0,
                         HTREEITEM position = TVI_LAST) const;
    void DeleteAllItems() const { SendMessage(TVM_DELETEITEM, 0, TVI_ROOT); }
    void Expand(HTREEITEM item) const { SendMessage(TVM_EXPAND, TVE_EXPAND, item); }

    void SetItemText(HTREEITEM item, const std::wstring& text) const;
    LPARAM GetItemData(HTREEITEM item) const;
    void SetItemData(HTREEITEM item, LPARAM data) const;
    void SetItemImage(HTREEITEM item, int image) const;
    /// The place of the item's label.
    RECT GetItemRect(HTREEITEM item) const;

    HTREEITEM GetParentItem(HTREEITEM item) const { return nextItem(TVGN_PARENT, item); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return nextItem(TVGN_CHILD, item); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return nextItem(TVGN_NEXT, item); }
    HTREEITEM GetSelectedItem() const { return nextItem(TVGN_CARET, nullptr); }

    void SelectItem(HTREEITEM item) const { SendMessage(TVM_SELECTITEM, TVGN_CARET, item); }
    void SelectSetFirstVisible(HTREEITEM item) const { SendMessage(TVM_SELECTITEM, TVGN_FIRSTVISIBLE, item); }
    void EnsureVisible(HTREEITEM item) const { SendMessage(TVM_ENSUREVISIBLE, 0, item); }

    void SetImageList(const CImageList& images) const
    {
        SendMessage(TVM_SETIMAGELIST, TVSIL_NORMAL, images.GetSafeHandle());
    }
    void SetBkColor(COLORREF colour) const { SendMessage(TVM_SETBKCOLOR, 0, colour); }

    /// For the position that came with WM_CONTEXTMENU: the item under the mouse, or from the keyboard the selected one.
    std::optional<MenuTarget> GetMenuTarget(LPARAM position) const;

private:
    HTREEITEM nextItem(UINT relation, HTREEITEM item) const
    {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, relation, item));
    }
};
