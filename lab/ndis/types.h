// What the stand-in's interfaces are written in. None of them needs ndis.h, which cannot share a file with windows.h.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct _NDIS_PACKET;
struct _NDIS_REQUEST;

namespace lab {

using Status = int; ///< An NDIS_STATUS.
using Text = std::u16string;
using Bytes = std::vector<uint8_t>;
using NdisPacket = _NDIS_PACKET;

inline constexpr Status statusSuccess = 0;
inline constexpr Status statusFailure = static_cast<Status>(0xC0000001);

/// An OID query or set. Whoever answers it fills bytesDone and bytesNeeded.
struct Request {
    enum class Kind { Query, Set };

    Kind kind;
    uint32_t oid;
    std::span<uint8_t> buffer;
    uint32_t bytesDone = 0;
    uint32_t bytesNeeded = 0;
};

template <typename Record>
std::span<uint8_t> bytesIn(Record& record)
{
    return {reinterpret_cast<uint8_t*>(&record), sizeof record};
}

template <typename Record>
Bytes bytesOf(Record record)
{
    const auto bytes = bytesIn(record);
    return {bytes.begin(), bytes.end()};
}

} // namespace lab
