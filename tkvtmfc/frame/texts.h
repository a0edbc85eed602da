#pragma once

#include <cstdint>
#include <string>

/// As printf. Wide texts take %ls.
std::wstring formatText(const wchar_t* format, ...);

/// What the user sees for a value of an advanced property.
std::wstring propertyValueText(uint32_t id, uint32_t value);
