#pragma once

#include "lab/ndis/native/native_host.h"

namespace teamwire {

inline constexpr char usage[] = "usage: teamwire --member IFACE... --virtual TAP[:VLANID]... [--set NAME=VALUE]...";

struct VirtualOption {
    std::string name;
    uint32_t vlanId; ///< 0: untagged.
};

struct Options {
    std::vector<std::string> members;
    std::vector<VirtualOption> virtuals;
    lab::RegistryValues teamValues; ///< A failsafe team, unless they say otherwise.
};

/// Throws std::invalid_argument.
Options parseOptions(const std::vector<std::string>& arguments);

inline lab::Text widen(const std::string& text)
{
    return {text.begin(), text.end()};
}

} // namespace teamwire
