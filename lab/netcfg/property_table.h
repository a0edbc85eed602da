// The advanced properties that a team passes on to its members.
#pragma once

#include "tkvtapi/records.h"

#include <span>

namespace lab {

std::span<const PropertyTableEntry> propertyTable();

/// Every property of the table with its default value, in the table's order.
PropertyList defaultProperties();

/// Takes over the values that are listed. An unknown id or a value out of range changes nothing and answers false.
bool updateProperties(PropertyList& properties, const PropertyList& changes);

} // namespace lab
