// The maker's adapter families, told apart by the beginning of the hardware id. Calls no system function.
#pragma once

#include "tkvtapi/records.h"
#include "win32/fixed_text.h"

#include <algorithm>
#include <string_view>

/// May be teamed once its driver passes tkvt_check_driver_version.
inline constexpr std::string_view olderFamilyId = "pci\\ven_7E2D&dev_8000";
/// Its functions can be CNA functions or NIC partitions.
inline constexpr std::string_view convergedFamilyId = "PCI\\VEN_7E2D&DEV_8020";

/// Case is ignored.
constexpr bool isOfFamily(std::basic_string_view<WideChar> hardwareId, std::string_view familyId)
{
    const auto upper = [](int letter) { return letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter; };
    return std::ranges::equal(hardwareId.substr(0, familyId.size()), familyId, {}, upper, upper);
}

constexpr bool isOlderFamily(const AdapterRecord& adapter)
{
    return isOfFamily(textOf(adapter.hardwareId), olderFamilyId);
}

/// Of the maker's current or older family, whatever its driver.
constexpr bool isMakersAdapter(const AdapterRecord& adapter)
{
    return adapter.ownAdapter != 0 || isOlderFamily(adapter);
}
