#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <stdexcept>

namespace lab {

/// The record that the bytes start with. Throws when there are too few.
template <typename Record>
Record recordFrom(std::span<const uint8_t> bytes)
{
    Record record;
    if (bytes.size() < sizeof record)
        throw std::length_error("a record is cut short");
    std::memcpy(&record, bytes.data(), sizeof record);
    return record;
}

} // namespace lab
