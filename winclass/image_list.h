#pragma once

#include <windows.h>

#include <commctrl.h>

class CImageList {
public:
    CImageList() = default;
    ~CImageList() { destroy(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    /// Starts an empty list of square images.
    void Create(int size, UINT flags, int count)
    {
        destroy();
        m_list = ImageList_Create(size, size, flags, count, 0);
    }
    void SetBkColor(COLORREF colour) const { ImageList_SetBkColor(m_list, colour); }
    /// Appends a copy of the icon.
    void Add(HICON icon) const { ImageList_ReplaceIcon(m_list, -1, icon); }
    HIMAGELIST GetSafeHandle() const { return m_list; }

private:
    void destroy()
    {
        if (m_list)
            ImageList_Destroy(m_list);
    }

    HIMAGELIST m_list = nullptr;
};
