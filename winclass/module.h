// The program or library that this class library is linked into.
#pragma once

#include <windows.h>

#include <string>

/// Where the dialogs, menus, strings and pictures come from.
HINSTANCE resourceModule();

/// The module's file name without folder and extension: the default caption of its message boxes.
std::wstring applicationName();

/// Empty when there is no such string resource.
std::wstring loadString(UINT id);

/// The activation context of a library's own manifest, or INVALID_HANDLE_VALUE when it has none.
HANDLE manifestContext();

/// While it lives, new windows get the common controls that the library's manifest names, whatever the host uses.
class ManifestScope {
public:
    ManifestScope();
    ~ManifestScope();
    ManifestScope(const ManifestScope&) = delete;
    ManifestScope& operator=(const ManifestScope&) = delete;

private:
    ULONG_PTR m_cookie = 0;
    bool m_active;
};
