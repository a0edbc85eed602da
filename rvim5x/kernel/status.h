#pragma once

#include <ndis.h>

/// What the driver answers for a value that makes no sense. Callers know it as this number, which is the kernel's
/// "invalid parameter" rather than NDIS's own code.
inline constexpr NDIS_STATUS statusInvalidData = static_cast<NDIS_STATUS>(0xC000000D);

constexpr bool failed(NDIS_STATUS status)
{
    return status != NDIS_STATUS_SUCCESS;
}
