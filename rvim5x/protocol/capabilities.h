#pragma once

#include "rvim5x/protocol/binding.h"

/// Asks a newly opened adapter for its addresses, parameters and link state. Whatever it does not answer stays 0.
/// PASSIVE_LEVEL.
void rvProtBindQuery(RvBind& binding);
