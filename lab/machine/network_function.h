#pragma once

#include "lab/adapter/adapter.h"
#include "lab/machine/adapter_device.h"
#include "lab/machine/installed_card.h"
#include "lab/machine/switch_port.h"
#include "lab/ndis/ndis_library.h"

#include <map>

namespace lab {

/// A physical network adapter of the machine: the adapter model with its card's private OIDs, its device, its cable
/// and its binding. Its calls are made one at a time.
class NetworkFunction {
public:
    NetworkFunction(NdisLibrary& ndis, Scheduler& scheduler, InstalledCard& card, const PciDevice& device);
    NetworkFunction(const NetworkFunction&) = delete;
    ~NetworkFunction() { unbind(); }

    PciDevice state() const;
    InstalledCard& card() const { return m_card; }
    Adapter& adapter() const { return *m_adapter; }
    FrameCounts counts() const { return {m_sent, m_received, m_lastVlanId}; }

    bool bind();
    /// Binds it if the registry holds a binding for it, as Windows does with an adapter that starts.
    void bindIfConfigured();
    void unbind();
    void setEnabled(bool enabled);
    void setCable(bool plugged);

    void inject(const Bytes& frame);
    /// The switch's periodic LACPDU.
    void receiveLacpdu();
    /// What an adapter outside any team would send and receive for Windows' own protocols.
    void countOwnTraffic();

    void failCommand(Command command, uint32_t successes) { m_failingCommands[command] = successes; }
    void vanish(uint32_t requests);
    void clearFaults();

private:
    void restartAdapter();
    void publishDevice();
    Status answerDevice(Request& query);
    bool isDoomed(const Request& query);
    std::optional<Status> answerPrivately(Request& request);
    void count(Direction direction, const Bytes& frame);

    NdisLibrary& m_ndis;
    Scheduler& m_scheduler;
    InstalledCard& m_card;
    PciDevice m_state;
    SwitchPort m_switchPort;
    std::unique_ptr<Adapter> m_adapter;
    std::optional<AdapterDevice> m_device;

    std::map<Command, uint32_t> m_failingCommands; ///< With the successes that each has left.
    std::optional<uint32_t> m_requestsUntilVanishing;

    std::atomic<uint32_t> m_sent = 0;
    std::atomic<uint32_t> m_received = 0;
    std::atomic<uint32_t> m_lastVlanId = 0;
};

} // namespace lab
