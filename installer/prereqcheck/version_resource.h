#pragma once

#include <optional>
#include <string>

/// A string of the file's version resource, such as "FileVersion". It is read in the resource's language when that
/// names exactly one, else in the user's.
std::optional<std::string> readVersionString(const std::string& file, const std::string& field);
