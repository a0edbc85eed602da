#pragma once

#include <windows.h>

#include <setupapi.h>

/// Copies the adapter configuration program from the device's driver package into the system directory, unless the
/// same version is there. A failure never fails the installation.
void CopyAdapterConfigTool(HDEVINFO set, SP_DEVINFO_DATA* device);
