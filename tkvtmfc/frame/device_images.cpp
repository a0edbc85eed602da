#include "tkvtmfc/frame/device_images.h"

#include "tkvtmfc/frame/resource.h"
#include "win32/unique_resource.h"
#include "winclass/module.h"

void CImageList_DeviceClasses::LoadDeviceClassIcons()
{
    constexpr int iconSize = 16;
    constexpr COLORREF background = RGB(255, 255, 255);
    constexpr WORD icons[DeviceImage::Count] = {
        IDI_CONNECTED, IDI_DISABLED,   IDI_FOLDER,  IDI_TEAM,          IDI_ADAPTER, IDI_VLAN,
        IDI_COMPUTER,  IDI_PROPERTIES, IDI_INFO,    IDI_STATUS,        IDI_ROW,     IDI_OUT_OF_RANGE,
        IDI_UNPLUGGED, IDI_UNBOUND,    IDI_STORAGE, IDI_NOT_INSTALLED,
    };

    Create(iconSize, ILC_COLOR32, DeviceImage::Count);
    SetBkColor(background);
    for (const WORD id : icons) {
        const UniqueResource<HICON, DestroyIcon> icon(
            static_cast<HICON>(LoadImageW(resourceModule(), MAKEINTRESOURCEW(id), IMAGE_ICON, iconSize, iconSize, 0)));
        Add(icon.get());
    }
}
