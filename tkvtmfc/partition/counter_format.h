#pragma once

#include <cstdint>
#include <string>

/// The value's digits, grouped as the user's locale groups them.
std::wstring FormatCounter(uint64_t value);
