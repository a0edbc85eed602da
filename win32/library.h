#pragma once

#include "win32/unique_resource.h"

#include <windows.h>

/// Keeps a library loaded; empty when it could not be loaded.
class Library : public UniqueResource<HMODULE, FreeLibrary> {
public:
    Library() = default;
    explicit Library(const wchar_t* name, DWORD flags = 0) : UniqueResource(LoadLibraryExW(name, nullptr, flags)) {}

    /// The export as a pointer to the function type, or null.
    template <typename Function>
    Function* find(const char* name) const
    {
        return *this ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(get(), name))) : nullptr;
    }
};
