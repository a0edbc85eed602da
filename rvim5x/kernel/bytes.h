// Reading and writing buffers from outside, whose length and alignment cannot be trusted.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

using Bytes = std::span<uint8_t>;
using ConstBytes = std::span<const uint8_t>;

template <typename T>
Bytes bytesOf(T& value)
{
    return {reinterpret_cast<uint8_t*>(&value), sizeof(T)};
}

template <typename T>
ConstBytes bytesOf(const T& value)
{
    return {reinterpret_cast<const uint8_t*>(&value), sizeof(T)};
}

constexpr bool holdsRange(ConstBytes buffer, size_t offset, size_t length)
{
    return offset <= buffer.size() && length <= buffer.size() - offset;
}

/// Copies as much as both sides allow, and answers how much that was.
inline size_t copyBytes(Bytes target, ConstBytes source)
{
    const size_t length = target.size() < source.size() ? target.size() : source.size();
    if (length != 0)
        std::memcpy(target.data(), source.data(), length);
    return length;
}

/// Nothing when the value does not lie wholly inside the buffer.
template <typename T>
std::optional<T> readAt(ConstBytes buffer, size_t offset = 0)
{
    if (!holdsRange(buffer, offset, sizeof(T)))
        return std::nullopt;
    T value;
    std::memcpy(&value, buffer.data() + offset, sizeof(T));
    return value;
}
