#include "tkvtapi/capabilities.h"

#include "common/partition_settings.h"
#include "tkvtapi/adapter_family.h"
#include "tkvtapi/device.h"
#include "tkvtapi/flash_words.h"
#include "tkvtapi/tkvtapi.h"
#include "tkvtapi/trace.h"

using enum tkvt_result_t;

namespace {

constexpr uint32_t partitioningDriverMajor = 4;
constexpr uint32_t firstPartitioningDriverMinor = 7;

constexpr uint32_t featureMaskAddress = 0x380008;

/// Only a flash with this mark has a feature mask.
constexpr uint32_t featureMarkAddress = 0x4260;
constexpr uint32_t featureMark = 0x80000002;

bool driverOffersPartitioning(const GUID& adapter)
{
    AdapterDriverVersion version{};
    tkvt_get_driver_version(&adapter, &version.major, &version.minor, &version.third);
    return version.major == partitioningDriverMajor && version.minor >= firstPartitioningDriverMinor;
}

} // namespace

DWORD get_adpter_capabilities(const GUID& adapter, CapabilitiesRecord& record)
{
    record = {};
    Device device;
    if (const DWORD error = tkvt_open_device(adapter, device))
        return error;
    const DWORD error = sendCommand(device.get(), Command::Capabilities, record);
    if (error) {
        tkvt_trace(L"get_adpter_capabilities: cmd=0 Error=%d\n", error);
        record = {};
    }
    return error;
}

tkvt_result_t tkvt_get_cna_npar_flags(const AdapterRecord* adapter, uint32_t* cna, uint32_t* partition)
{
    CapabilitiesRecord record{};
    const bool failed = isOfFamily(textOf(adapter->hardwareId), convergedFamilyId) &&
                        get_adpter_capabilities(adapter->guid, record) != ERROR_SUCCESS;
    *cna = record.payload.cna != 0;
    *partition = record.payload.partition != 0;
    return failed ? OidQueryFailed : Success;
}

tkvt_result_t tkvt_is_adapter_privileged(const GUID* adapter)
{
    CapabilitiesRecord record{};
    get_adpter_capabilities(*adapter, record);
    return record.payload.privileged ? AdapterIsPrivileged : Success;
}

tkvt_result_t tkvt_get_driver_version(const GUID* adapter, uint32_t* major, uint32_t* minor, uint32_t* third)
{
    Device device;
    if (tkvt_open_device(*adapter, device) != ERROR_SUCCESS)
        return OpenDeviceFailed;
    // A driver that does not know the query has version 0.0.0.
    AdapterDriverVersion version{};
    tkvt_query_oid(device.get(), VendorOid::DriverVersion, &version, sizeof version);
    *major = version.major;
    *minor = version.minor;
    *third = version.third;
    return Success;
}

tkvt_result_t tkvt_get_feature_mask(const GUID* adapter, uint32_t* mask)
{
    *mask = noFeatureMask;
    if (!driverOffersPartitioning(*adapter))
        return NparNotSupported;

    Device device;
    uint32_t features = 0;
    if (tkvt_open_device(*adapter, device) != ERROR_SUCCESS ||
        !tk_h7h_read_word(device.get(), featureMaskAddress, features) || features == noFeatureMask)
        return OpenDeviceFailed;

    uint32_t mark = 0;
    if (!tk_h7h_read_word(device.get(), featureMarkAddress, mark) || mark != featureMark)
        return NparNotSupported;
    *mask = features;
    return Success;
}

tkvt_result_t tkvt_is_npar_supported(const GUID* adapter)
{
    uint32_t mask = 0;
    if (tkvt_get_feature_mask(adapter, &mask) != Success)
        return NparNotSupported;
    if (!hasFeature(mask, CardFeature::Partitioning)) {
        tkvt_trace(L"NPAR is NOT supported. Feature Mask = 0x%08X\n", mask);
        return NparNotSupported;
    }
    tkvt_trace(L"NPAR is supported. Feature Mask = 0x%08X\n", mask);
    return Success;
}
