// The frame that is built into every plug-in. It supplies the exports; the plug-in supplies runAction and errorMessage.
#pragma once

#include "installer/frame/plugin_exports.h"

#include <optional>
#include <string>

struct ActionOutcome {
    ActionResult result;
    std::optional<int> error = std::nullopt; ///< Becomes the plug-in's last error.
};

// Defined by each plug-in.

ActionOutcome runAction(const std::string& configurationPath);
/// The text of any code, known or not.
std::string errorMessage(int code);

// Calls of the host. Each answers nothing when it fails or the plug-in is not attached.

/// The host may succeed and still give null.
std::optional<IFramework*> hostFramework();
std::optional<InstallState> currentInstallState();
IInstallItem* currentInstallItem();
