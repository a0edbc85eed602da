#pragma once

#include "win32/connection_manager.h"

#include <vector>

namespace lab {

struct Connection {
    GUID guid;
    NETCON_STATUS status;

    bool operator==(const Connection&) const = default;
};

/// The machine's network connections: every adapter, and the virtual adapters that run.
std::vector<Connection> connections();

} // namespace lab
