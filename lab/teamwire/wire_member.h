#pragma once

#include "lab/adapter/adapter.h"
#include "lab/teamwire/posix.h"

#include <thread>

namespace teamwire {

/// Switches one of Linux's settings on for a while.
class ScopedSysctl {
public:
    explicit ScopedSysctl(const std::string& path);
    ScopedSysctl(const ScopedSysctl&) = delete;
    ~ScopedSysctl();

private:
    std::string m_path;
    std::string m_formerValue;
};

/// A Linux interface as a member: the adapter model, with a packet socket for its cable and the carrier for its link.
/// Its GUID is the interface's name in braces.
class WireMember {
public:
    WireMember(lab::Scheduler& scheduler, const std::string& interface);

    lab::Adapter& adapter() { return m_adapter; }

private:
    lab::AdapterTraits readTraits() const;
    void listen();
    bool hasCarrier() const;
    void transmit(const lab::Bytes& frame) const;
    void receiveFrame();
    void run(const std::stop_token& stop);

    const std::string m_interface;
    const FileDescriptor m_socket;
    lab::Adapter m_adapter;
    // Windows unbinds TCP/IP from a member. These keep Linux's from answering behind the team's back.
    const ScopedSysctl m_withoutIpv4;
    const ScopedSysctl m_withoutIpv6;
    lab::Bytes m_buffer = lab::Bytes(maxFrameLength);
    std::jthread m_reader;
};

} // namespace teamwire
