#pragma once

#include "win32/unique_resource.h"

#include <windows.h>

/// Owns a kernel handle. Both of Windows' failure values, null and INVALID_HANDLE_VALUE, give an empty owner.
class Handle : public UniqueResource<HANDLE, CloseHandle> {
public:
    Handle() = default;
    explicit Handle(HANDLE handle) : UniqueResource(handle == INVALID_HANDLE_VALUE ? nullptr : handle) {}
};
