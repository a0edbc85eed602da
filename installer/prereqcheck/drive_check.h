#pragma once

#include "installer/frame/configuration_keys.h"
#include "installer/outside/host.h"
#include "installer/prereqcheck/errors.h"

/// Passes when C: is a fixed drive, or the user chooses to go on without it. Blocks while the question is open.
PrereqError checkDriveC(IFramework& framework, const ConfigurationKeys& keys);
