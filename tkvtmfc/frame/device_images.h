#pragma once

#include "tkvtmfc/frame/application.h"
#include "winclass/image_list.h"

/// The indexes of the image list.
namespace DeviceImage {
enum Index : int {
    Connected,
    Disabled,
    Folder,
    Team,
    Adapter,
    Vlan,
    Computer,
    Properties,
    Information,
    Status,
    Row,
    OutOfRange,
    Unplugged,
    Unbound,
    Storage,
    NotInstalled,
    Count,
};
} // namespace DeviceImage

constexpr DeviceImage::Index imageOf(ConnectionStatus status)
{
    if (status == ConnectionStatus::Connected)
        return DeviceImage::Connected;
    return status == ConnectionStatus::MediaDisconnected ? DeviceImage::Unplugged : DeviceImage::Disabled;
}

class CImageList_DeviceClasses : public CImageList {
public:
    void LoadDeviceClassIcons();
};
