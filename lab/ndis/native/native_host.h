#pragma once

#include "lab/ndis/ndis_library.h"

#include <map>

namespace lab {

using RegistryValues = std::map<Text, RegistryValue>;

/// Runs the driver's own sources in a Linux process, on a registry in memory. Safe to use from any thread.
/// Its owner calls ndis().unload() before the adapters and protocols go.
class NativeHost final : public Host {
public:
    NativeHost(Scheduler& scheduler, Checking checking) : m_ndis(*this, scheduler, checking) {}

    /// To be set before the load. Without a handler the log is dropped, and a fault is printed and aborts the process.
    std::function<void(const LogEntry&)> onLog;
    std::function<void(const std::string&)> onFault;

    NdisLibrary& ndis() { return m_ndis; }
    /// Calls DriverEntry.
    Status load();

    /// Makes the key and its parents, if need be, and adds or replaces these values.
    void write(const Text& path, const RegistryValues& values);
    void eraseKey(const Text& path);
    void eraseValue(const Text& path, const Text& name);

    // The rest writes what Windows' network configuration would.
    static Text teamKey(const Text& team);
    void writeTeam(const Text& team, const RegistryValues& values, const RegistryValues& properties = {});
    /// Appends the name to the team's "UpperBindings". The driver sees it at its next reconfiguration.
    void listVirtual(const Text& team, const Text& name);
    /// Makes the device of a virtual adapter, with a protocol above it. VLAN id 0 is untagged.
    void installVirtual(const Text& name, uint32_t vlanId, Protocol& protocol);
    /// Binds the adapter with these values in its binding's key, and no others.
    Status bind(Miniport& member, const RegistryValues& values);
    Status bind(Miniport& member, const Text& team, bool directBind);

    bool hasKey(const Text& path) override;
    std::optional<RegistryValue> readValue(const Text& path, const Text& name) override;
    std::optional<Text> deviceKey(const Text& name) override;
    Protocol& protocolAbove(VirtualAdapter& adapter) override;
    void log(const LogEntry& entry) override;
    void fault(const std::string& description) override;

private:
    std::mutex m_mutex;
    std::map<Text, RegistryValues> m_keys;
    std::map<Text, Protocol*> m_protocols;
    NdisLibrary m_ndis;
};

} // namespace lab
