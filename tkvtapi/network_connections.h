#pragma once

#include "win32/connection_manager.h"
#include "win32/library.h"

#include <functional>

inline constexpr wchar_t netshellLibraryName[] = L"netshell.dll";

/// Shows the visitor each network connection whose properties can be read. False when the connections cannot be
/// listed, as without the library. The thread must have initialised COM.
bool forEachConnection(const Library& netshell, const std::function<void(const NETCON_PROPERTIES&)>& visit);
