// The stand-ins' side of the CallProbe.
#pragma once

#include <windows.h>

#include <functional>

namespace lab {

/// Runs the work of a stand-in's method, unless the machine's CallProbe says otherwise. No exception leaves it:
/// a failure of the lab is reported on standard error, and answered as E_UNEXPECTED.
HRESULT probedCall(const char* call, const std::function<HRESULT()>& work);

} // namespace lab
