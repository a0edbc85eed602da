#pragma once

#include "lab/ndis/types.h"

#include <optional>
#include <variant>

namespace lab {

class Protocol;
class VirtualAdapter;

/// A number, or the characters of a string or multi-string: the latter has a zero after each of its strings.
using RegistryValue = std::variant<uint32_t, Text>;

struct LogEntry {
    uint32_t id;
    Text text; ///< The insertion string; for an error-log entry, the virtual adapter's name.
    Bytes data;
};

/// The machine around the NDIS stand-in. Called on any thread. Registry paths start below CurrentControlSet, as in
/// "Services\RvZorv\Parameters".
class Host {
public:
    virtual ~Host() = default;

    virtual bool hasKey(const Text& path) = 0;
    virtual std::optional<RegistryValue> readValue(const Text& path, const Text& name) = 0;

    /// The key that holds the settings of a virtual adapter, named as in "UpperBindings". Without one the device is
    /// not there yet, and its initialisation waits for VirtualAdapter::start().
    virtual std::optional<Text> deviceKey(const Text& name) = 0;
    /// Asked before each initialisation. The protocol must stay until the adapter has been halted.
    virtual Protocol& protocolAbove(VirtualAdapter& adapter) = 0;

    virtual void log(const LogEntry& entry) = 0;
    /// The driver has broken a rule of NDIS.
    virtual void fault(const std::string& description) = 0;
};

} // namespace lab
