#include "winclass/tree_ctrl.h"

#include <windowsx.h>

namespace {

TVITEMW fieldsOf(HTREEITEM item, UINT mask)
{
    TVITEMW fields{};
    fields.mask = mask;
    fields.hItem = item;
    return fields;
}

} // namespace

HTREEITEM CTreeCtrl::InsertItem(const std::wstring& text, HTREEITEM parent, int image, LPARAM data,
                                HTREEITEM position) const
{
    TVINSERTSTRUCTW insertion{};
    insertion.hParent = parent;
    insertion.hInsertAfter = position;
    insertion.item = fieldsOf(nullptr, TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_PARAM);
    insertion.item.pszText = const_cast<wchar_t*>(text.c_str());
    insertion.item.iImage = image;
    insertion.item.iSelectedImage = image;
    insertion.item.lParam = data;
    return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, &insertion));
}

void CTreeCtrl::SetItemText(HTREEITEM item, const std::wstring& text) const
{
    TVITEMW fields = fieldsOf(item, TVIF_TEXT);
    fields.pszText = const_cast<wchar_t*>(text.c_str());
    SendMessage(TVM_SETITEMW, 0, &fields);
}

LPARAM CTreeCtrl::GetItemData(HTREEITEM item) const
{
    TVITEMW fields = fieldsOf(item, TVIF_PARAM);
    SendMessage(TVM_GETITEMW, 0, &fields);
    return fields.lParam;
}

void CTreeCtrl::SetItemData(HTREEITEM item, LPARAM data) const
{
    TVITEMW fields = fieldsOf(item, TVIF_PARAM);
    fields.lParam = data;
    SendMessage(TVM_SETITEMW, 0, &fields);
}

void CTreeCtrl::SetItemImage(HTREEITEM item, int image) const
{
    TVITEMW fields = fieldsOf(item, TVIF_IMAGE | TVIF_SELECTEDIMAGE);
    fields.iImage = image;
    fields.iSelectedImage = image;
    SendMessage(TVM_SETITEMW, 0, &fields);
}

RECT CTreeCtrl::GetItemRect(HTREEITEM item) const
{
    union {
        HTREEITEM item;
        RECT label;
    } query{item};
    SendMessage(TVM_GETITEMRECT, TRUE, &query);
    return query.label;
}

std::optional<CTreeCtrl::MenuTarget> CTreeCtrl::GetMenuTarget(LPARAM position) const
{
    MenuTarget target{nullptr, {GET_X_LPARAM(position), GET_Y_LPARAM(position)}};
    const bool fromKeyboard = target.at.x == -1 && target.at.y == -1;
    if (!fromKeyboard) {
        TVHITTESTINFO hit{target.at, 0, nullptr};
        ScreenToClient(GetSafeHwnd(), &hit.pt);
        target.item = reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, &hit));
    } else if ((target.item = GetSelectedItem())) {
        EnsureVisible(target.item);
        const RECT label = GetItemRect(target.item);
        target.at = {label.left, label.bottom};
        ClientToScreen(GetSafeHwnd(), &target.at);
    }
    return target.item ? std::optional(target) : std::nullopt;
}
