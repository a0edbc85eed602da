// The console build opens no connection until the library is initialised. Its connections also hold a named mutex,
// so that concurrent console programs take turns.
#pragma once

#include "tkvtapi/result.h"

tkvt_result_t tkvt_library_initialize();

/// Waits for another process's open connection to close.
tkvt_result_t tkvt_library_uninitialize();
