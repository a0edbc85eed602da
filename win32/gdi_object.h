#pragma once

#include "win32/unique_resource.h"

#include <windows.h>

/// Owns a brush, pen, font or bitmap. It must not be selected into a device context when its owner ends.
template <typename Object>
using GdiObject = UniqueResource<Object, DeleteObject>;
