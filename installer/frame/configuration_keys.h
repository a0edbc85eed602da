#pragma once

#include "installer/outside/setuphelpers.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

/// The values that setuphelpers reads from a plug-in's configuration file. One that it cannot read is absent.
class ConfigurationKeys {
public:
    explicit ConfigurationKeys(std::string path) : m_path(std::move(path)) {}

    /// A value that has a function of its own, such as HLPR_XPathLoadVersion.
    std::optional<std::string> text(bool (*load)(std::string path, std::string& value)) const
    {
        std::string value;
        return load(m_path, value) ? std::optional(value) : std::nullopt;
    }

    std::optional<std::string> text(const char* key) const
    {
        std::string value;
        return HLPR_XPathLoadKeyValue(m_path, key, value) ? std::optional(value) : std::nullopt;
    }

    std::optional<std::vector<std::string>> list(const char* key) const
    {
        std::vector<std::string> values;
        return HLPR_XPathLoadKeyValue(m_path, key, &values) ? std::optional(values) : std::nullopt;
    }

    /// Only the exact text "1" is on.
    bool isOn(const char* key, bool whenAbsent = false) const
    {
        const auto value = text(key);
        return value ? *value == "1" : whenAbsent;
    }

private:
    std::string m_path;
};
