#pragma once

#include "lab/machine/records.h"
#include "lab/machine/upper_protocol.h"
#include "lab/ndis/host.h"

#include <list>

namespace lab {

/// Adds a line to the machine's machine.log.
void writeToLog(const std::string& line);

/// Gives the NDIS stand-in Wine's registry, a protocol above each virtual adapter, and an event log.
class WineHost final : public Host {
public:
    bool hasKey(const Text& path) override;
    std::optional<RegistryValue> readValue(const Text& path, const Text& name) override;
    std::optional<Text> deviceKey(const Text& name) override;
    Protocol& protocolAbove(VirtualAdapter& adapter) override;
    void log(const LogEntry& entry) override;
    void fault(const std::string& description) override;

    /// One for each virtual adapter that has ever started. They last as long as the host.
    std::vector<UpperProtocol*> protocols();
    /// Null when there is none.
    UpperProtocol* findProtocol(const GUID& virtualAdapter);
    std::vector<DriverEvent> events();
    uint32_t faultCount() const { return m_faults; }

private:
    std::mutex m_mutex;
    std::list<UpperProtocol> m_protocols;
    std::vector<DriverEvent> m_events;
    std::atomic<uint32_t> m_faults = 0;
};

} // namespace lab
