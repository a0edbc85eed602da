// The exports of VarnReturnCodes.dll, with which the installation host turns an outcome into its exit code.
#pragma once

#include "installer/outside/host.h"

extern "C" {

/// The exit code for the host's `code` and, when that is 0, for the states of its items of one kind (1 to 6).
int CustomErrorCode(IFramework* framework, int kind, int code);

/// Always the exit code for failure, whatever arguments the host passes. Also exported as CustomErrorCodeTranslate.
int CustomErrorCodeFatalError();
}
