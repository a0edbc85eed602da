#pragma once

#include "rvim5x/kernel/text.h"

#include <optional>

/// A registry key, opened once through NDIS. PASSIVE_LEVEL. A subkey must be closed before its parent.
class ConfigKey {
public:
    ConfigKey() = default;
    ~ConfigKey();

    ConfigKey(const ConfigKey&) = delete;
    ConfigKey& operator=(const ConfigKey&) = delete;

    NDIS_STATUS openProtocolSection(Text section);
    NDIS_STATUS openAdapterKey(NDIS_HANDLE configurationContext);
    NDIS_STATUS openSubkey(const ConfigKey& parent, Text name);

    NDIS_STATUS readInteger(Text name, uint32_t& value) const;
    /// The strings are separated by zero characters, and live as long as the key.
    NDIS_STATUS readStrings(Text name, Text& strings) const;

    std::optional<uint32_t> integer(Text name) const;
    /// The value's first string, which lives as long as the key.
    std::optional<Text> string(Text name) const;

private:
    NDIS_STATUS keep(NDIS_STATUS opened, NDIS_HANDLE handle);
    NDIS_STATUS read(Text name, NDIS_PARAMETER_TYPE type, NDIS_CONFIGURATION_PARAMETER*& parameter) const;

    NDIS_HANDLE m_handle = nullptr;
};

/// Opens the driver's own section of the registry.
NDIS_STATUS rvOpenParameters(ConfigKey& key);
