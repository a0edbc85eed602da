#pragma once

#include "winclass/window.h"

/// A list view in report mode.
class CListCtrl : public CWnd {
public:
    using CWnd::CWnd;

    void AddExtendedStyle(DWORD style) const { SendMessage(LVM_SETEXTENDEDLISTVIEWSTYLE, style, style); }
    void DeleteAllItems() const { SendMessage(LVM_DELETEALLITEMS); }

    void InsertColumn(int column, std::wstring heading, int format, int width) const
    {
        LVCOLUMNW fields{};
        fields.mask = LVCF_TEXT | LVCF_FMT | LVCF_WIDTH;
        fields.pszText = heading.data();
        fields.fmt = format;
        fields.cx = width;
        SendMessage(LVM_INSERTCOLUMNW, column, &fields);
    }

    void InsertItem(int row, std::wstring text) const
    {
        LVITEMW fields{};
        fields.mask = LVIF_TEXT;
        fields.iItem = row;
        fields.pszText = text.data();
        SendMessage(LVM_INSERTITEMW, 0, &fields);
    }

    void SetItemText(int row, int column, std::wstring text) const
    {
        LVITEMW fields{};
        fields.iSubItem = column;
        fields.pszText = text.data();
        SendMessage(LVM_SETITEMTEXTW, row, &fields);
    }

    /// The width is in pixels, or LVSCW_AUTOSIZE or LVSCW_AUTOSIZE_USEHEADER.
    void SetColumnWidth(int column, int width) const { SendMessage(LVM_SETCOLUMNWIDTH, column, width); }
    int GetColumnWidth(int column) const { return SendMessage(LVM_GETCOLUMNWIDTH, column); }
    int GetStringWidth(const std::wstring& text) const { return SendMessage(LVM_GETSTRINGWIDTHW, 0, text.c_str()); }
    bool DeleteColumn(int column) const { return SendMessage(LVM_DELETECOLUMN, column) != 0; }
    int GetItemCount() const { return SendMessage(LVM_GETITEMCOUNT); }
    /// -1 when no row is selected.
    int GetSelectedRow() const { return SendMessage(LVM_GETNEXTITEM, -1, LVNI_SELECTED); }

    LPARAM GetItemData(int row) const
    {
        LVITEMW fields{};
        fields.mask = LVIF_PARAM;
        fields.iItem = row;
        SendMessage(LVM_GETITEMW, 0, &fields);
        return fields.lParam;
    }

    void SetItemData(int row, LPARAM data) const
    {
        LVITEMW fields{};
        fields.mask = LVIF_PARAM;
        fields.iItem = row;
        fields.lParam = data;
        SendMessage(LVM_SETITEMW, 0, &fields);
    }

    /// The item states of a row's check box, under LVIS_STATEIMAGEMASK.
    static constexpr UINT uncheckedState = INDEXTOSTATEIMAGEMASK(1);
    static constexpr UINT checkedState = INDEXTOSTATEIMAGEMASK(2);

    void SetCheck(int row, bool checked) const
    {
        LVITEMW fields{};
        fields.stateMask = LVIS_STATEIMAGEMASK;
        fields.state = checked ? checkedState : uncheckedState;
        SendMessage(LVM_SETITEMSTATE, row, &fields);
    }
};
