// The hotfixes and files that the configuration requires. Each list has three parts, checked in this order: for this
// architecture and operating system, for this architecture, and for every machine. Incomplete items are passed over.
#pragma once

#include "installer/prereqcheck/errors.h"
#include "installer/xml/xml_config.h"

#include <optional>

std::optional<MissingHotfix> firstMissingHotfix(const XmlConfig& config);
std::optional<OutdatedFile> firstOutdatedFile(const XmlConfig& config);
