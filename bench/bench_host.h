// The native host without the checker, and with the cheapest possible adapters below and protocols above.
#pragma once

#include "lab/adapter/adapter.h"
#include "lab/ndis/native/native_host.h"
#include "lab/ndis/thread_scheduler.h"

#include <list>

/// Keeps what two threads count out of each other's cache lines.
inline constexpr size_t cacheLinePair = 128;

/// Completes each send at once, and leaves its received packets to whoever made them.
class alignas(cacheLinePair) BenchAdapter final : public lab::Adapter {
public:
    using Adapter::Adapter;

    size_t sent = 0;
    size_t returned = 0;

private:
    void send(lab::NdisPacket& packet) override
    {
        ++sent;
        completeSend(packet, lab::statusSuccess);
    }
    void returnPacket(lab::NdisPacket&) override { ++returned; }
};

struct alignas(cacheLinePair) BenchProtocol final : lab::Protocol {
    size_t received = 0;
    std::atomic<bool> connected = false;

    bool receive(lab::NdisPacket&) override
    {
        ++received;
        return false;
    }
    void status(lab::Status status) override;
};

/// The ends of a packet's way: the members, and the last of the virtual adapters.
struct Path {
    std::list<BenchAdapter> members;
    lab::VirtualAdapter* adapter = nullptr;
    BenchProtocol protocol;
    uint16_t vlanId = 0;
};

class BenchHost {
public:
    ~BenchHost() { m_host.ndis().unload(); }

    /// Loads the pass-through driver.
    Path& passThrough();

    void loadDriver();
    /// A two-member 802.3ad team that hashes flows, with VLANs 1 to vlanCount. Returns when it is distributing.
    Path& team(uint16_t vlanCount);

    size_t allocationCount() { return m_host.ndis().allocationCount(); }

private:
    BenchAdapter& addMember(Path& path);

    lab::ThreadScheduler m_scheduler;
    lab::NativeHost m_host{m_scheduler, lab::Checking::Off};
    lab::Protocol m_idleProtocol;
    std::list<Path> m_paths;
    uint16_t m_lastNumber = 0;
};
