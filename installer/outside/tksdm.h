// The functions of the storage-adapter library tksdm.dll that Diagnostics calls, and the records that they fill.
// The caller zeroes a record first. A text that fills its field has no terminator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

using Wwn = std::array<uint8_t, 8>;

struct HbaNodeProperty {
    Wwn wwn;
    uint8_t reserved1[80];
    char model[32];
    char secondText[32];
    char thirdText[96];
    uint16_t portCount;
    uint8_t reserved2[138];
};
static_assert(sizeof(HbaNodeProperty) == 388 && offsetof(HbaNodeProperty, model) == 88 &&
              offsetof(HbaNodeProperty, secondText) == 120 && offsetof(HbaNodeProperty, thirdText) == 152 &&
              offsetof(HbaNodeProperty, portCount) == 248);

struct HbaPortProperty {
    Wwn wwn;
    uint8_t reserved1[8];
    uint16_t targetCount;
    uint8_t reserved2[128];
};
static_assert(sizeof(HbaPortProperty) == 146 && offsetof(HbaPortProperty, targetCount) == 16);

struct DiscTargetProperty {
    uint8_t reserved1[8];
    Wwn wwn;
    uint8_t reserved2[137];
};
static_assert(sizeof(DiscTargetProperty) == 153 && offsetof(DiscTargetProperty, wwn) == 8);

using SdHandle = int;

inline constexpr int sdSucceeded = 0;
/// The only selector that we pass to SDGetDiscTargetProperty.
inline constexpr int sdTargetSelector = 2;

extern "C" {
int SDOpenDevice(int index, SdHandle* device);
int SDGetHbaDeviceNodeProperty(SdHandle device, HbaNodeProperty* node);
int SDGetHbaDevicePortProperty(SdHandle device, uint16_t port, HbaPortProperty* property);
int SDGetDiscTargetProperty(SdHandle device, uint16_t port, int target, int selector, DiscTargetProperty* property);
void SDCloseDevice(SdHandle device);
}
