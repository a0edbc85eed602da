#pragma once

#include "lab/loaded_image.h"

#include <cstdlib>
#include <string>

using lab::headerOf;
using lab::inImage;

/// The shipped driver of this program's width.
inline std::wstring shippedDriverPath()
{
    return std::wstring(_wgetenv(L"RV_DIST")) + (sizeof(void*) == 8 ? L"\\x64" : L"\\x86") + L"\\rvzorv.sys";
}
