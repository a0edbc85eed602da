#pragma once

#include "win32/unique_resource.h"

#include <windows.h>

#include <oleauto.h>

using Bstr = UniqueResource<BSTR, SysFreeString>;
