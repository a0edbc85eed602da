// The text that says which cards a lab machine has. A line is empty, a # comment, or one of:
//
//   card converged|plain|older|foreign bus=N [count=N] [driver=4.7.12] [features=0xE]
//   function N [personality=none|nic|partition|iscsi|fcoe] [disabled=1] [id="..."] [location="..."]
//
// `count` repeats the card on the buses that follow. A `function` line changes a function of the card above it.
// `features` and `personality` go into a converged card's flash when that is first made; afterwards the flash holds.
// Without them, port 0 is partitioned (0 and 2 partitions) and port 1 is not (1 NIC); 4 and 5 are iSCSI, 6 and 7 FCoE.
#pragma once

#include "common/partition_settings.h"
#include "lab/machine/records.h"

#include <istream>
#include <string>
#include <vector>

namespace lab {

struct FunctionDescription {
    Personality personality = Personality::None;
    bool disabled = false;
    std::string hardwareId; ///< Empty for the usual one.
    std::string location;   ///< Empty for the true one.
};

struct CardDescription {
    CardKind kind;
    uint32_t bus;
    AdapterDriverVersion driverVersion;
    uint32_t featureMask;
    std::array<FunctionDescription, maxPciFunctions> functions;
};

/// Throws std::runtime_error, naming the line that is wrong.
std::vector<CardDescription> parseHardware(std::istream& text);

} // namespace lab
