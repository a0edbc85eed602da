#pragma once

#include "win32/handle.h"

#include <string>

namespace lab {

/// The machine-wide write lock of the network configuration. It is not recursive, so a test that holds it keeps
/// its own thread out too, and it ends with the process that holds it.
class WriteLock {
public:
    /// Takes the lock if it is free.
    explicit WriteLock(const std::wstring& client);

    bool held() const { return static_cast<bool>(m_file); }
    /// The client text of whoever took the lock last.
    static std::wstring holder();

private:
    Handle m_file;
};

} // namespace lab
