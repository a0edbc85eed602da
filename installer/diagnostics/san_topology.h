// The machine's storage adapters and the targets that they see. An anchor is where the dialog ends a record's lines,
// in the coordinates of its unscrolled content.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

struct TargetRecord {
    std::wstring wwn;
    POINT anchor{};
};

struct NoTargetMarker {
    POINT anchor{};
};

struct HbaRecord {
    std::wstring model;
    std::wstring adapterWwn;
    std::wstring secondText;
    std::wstring thirdText;
    std::wstring portWwn;              ///< Of the last port that could be read.
    std::vector<size_t> linkedTargets; ///< Positions in SanTopology::targets, once for each port that sees the target.
    POINT anchor{};
    std::optional<NoTargetMarker> marker;
};

/// Both lists are in the order of discovery.
struct SanTopology {
    std::vector<HbaRecord> adapters;
    std::vector<TargetRecord> targets; ///< One for each distinct WWN.
};

/// Asks tksdm, and leaves out the adapters, ports and targets that it cannot read. Keeps no device open.
SanTopology discoverSan();
