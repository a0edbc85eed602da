// A partitionable card as the page knows it: its devices, and the settings last read from its flash.
#pragma once

#include "common/partition_settings.h"

#include <guiddef.h>

#include <array>
#include <string>

struct PciLocation {
    uint32_t bus = 0;
    uint32_t device = 0;
    uint32_t function = 0;

    bool operator==(const PciLocation&) const = default;
};

struct NparFunction {
    uint32_t number = 0;
    uint32_t port = 0; ///< Always below portsPerCard.
    /// From the flash: after a change it is ahead of the devices until the system restarts.
    Personality personality = Personality::None;
    bool installed = false;   ///< Windows has a device for it.
    bool enabled = false;     ///< It is a network adapter that takes device commands.
    std::wstring description; ///< Of the device.
    GUID guid{};              ///< Of the network adapter; all zero without one.
};

struct NparCard {
    NparCard(uint32_t pciBus, uint32_t pciDevice) : bus(pciBus), device(pciDevice)
    {
        for (uint32_t number = 0; number < maxPciFunctions; ++number) {
            functions[number].number = number;
            functions[number].port = portOf(number);
        }
    }

    const NparFunction& function(uint32_t port, FunctionRole role) const { return functions[functionOf(port, role)]; }
    PciLocation locationOf(const NparFunction& function) const { return {bus, device, function.number}; }
    bool has(CardFeature feature) const { return hasFeature(featureMask, feature); }

    uint32_t bus;
    uint32_t device;
    std::array<NparFunction, maxPciFunctions> functions;
    uint32_t featureMask = 0;
};
