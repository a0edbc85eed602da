// The machine's network adapters, as the notify object describes them.
#pragma once

#include "tkvtapi/records.h"

#include <vector>

namespace lab {

/// At most maxAdapters.
std::vector<AdapterRecord> presentAdapters();

/// The properties of the last team that the adapter was in, else the defaults.
PropertyList adapterProperties(const GUID& adapter);

} // namespace lab
