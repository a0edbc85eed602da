#pragma once

namespace lab {

/// Runs labsetup.exe, which registers the stand-ins and the devices that the machine has now.
/// Throws std::runtime_error when it fails.
void installDevices();

} // namespace lab
