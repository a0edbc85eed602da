// What the lab machine tells of itself. The records have one layout for programs of both widths.
#pragma once

#include "common/mac_address.h"
#include "common/vendor_oids.h"

#include <guiddef.h>

#include <cstdint>

namespace lab {

enum class CardKind : uint32_t {
    Converged, ///< The maker's partitionable card, with eight functions and a flash.
    Plain,     ///< A one-port adapter of the maker.
    Older,     ///< The maker's older family, which knows none of the private OIDs.
    Foreign,   ///< Another vendor's adapter.
};

enum class DeviceClass : uint32_t { Network, Storage };

/// A PCI function that is present. Its GUID, name and address depend only on its place.
struct PciDevice {
    GUID guid;
    wchar_t name[80];
    wchar_t hardwareId[80];
    wchar_t location[80];
    CardKind kind;
    DeviceClass deviceClass;
    uint32_t bus; ///< Each card has a bus of its own.
    uint32_t function;
    uint32_t port;
    AdapterDriverVersion driverVersion;
    MacAddress permanentAddress;
    bool linkUp;
    bool enabled;
    bool bound; ///< The teaming protocol has the adapter open.

    /// The maker's current family, which takes a team address ("DirectBind").
    bool isOwn() const { return kind == CardKind::Converged || kind == CardKind::Plain; }
};

struct VirtualAdapterState {
    GUID guid;
    MacAddress address;
    bool linkUp;
};

/// Counts only the frames of sendFrames and injectFrames, so the trickle does not disturb it.
struct FrameCounts {
    uint32_t sent;       ///< Left on an adapter's cable; or completed with success by a virtual adapter.
    uint32_t received;   ///< Arrived on an adapter's cable; or delivered by a virtual adapter.
    uint32_t lastVlanId; ///< Of the last frame that left on an adapter's cable; 0 for untagged.
};

struct DriverEvent {
    uint32_t id;
    wchar_t insertion[80];
};

} // namespace lab
