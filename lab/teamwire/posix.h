// The few owners that teamwire needs for what it takes from Linux.
#pragma once

#include <net/if.h>
#include <poll.h>
#include <unistd.h>

#include <string>
#include <system_error>

namespace teamwire {

/// Passes a system call's result on, or throws with what was being tried.
inline int checked(int result, const std::string& what)
{
    if (result < 0)
        throw std::system_error(errno, std::generic_category(), what);
    return result;
}

class FileDescriptor {
public:
    explicit FileDescriptor(int descriptor) : m_descriptor(descriptor) {}
    FileDescriptor(const FileDescriptor&) = delete;
    ~FileDescriptor() { close(m_descriptor); }

    operator int() const { return m_descriptor; }

    /// Gives up after a moment, so that the caller can look at other things.
    bool waitForInput() const
    {
        constexpr int milliseconds = 10;
        pollfd wanted = {m_descriptor, POLLIN, 0};
        return poll(&wanted, 1, milliseconds) > 0;
    }

private:
    int m_descriptor;
};

inline ifreq interfaceRequest(const std::string& name)
{
    ifreq request = {};
    name.copy(request.ifr_name, sizeof(request.ifr_name) - 1);
    return request;
}

/// Enough for what Linux hands over unsegmented.
inline constexpr size_t maxFrameLength = 0x10100;

} // namespace teamwire
