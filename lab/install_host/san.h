// The storage network that the stand-in for tksdm.dll reports.
#pragma once

#include "installer/outside/tksdm.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

struct SanPort {
    Wwn wwn;
    std::vector<std::optional<Wwn>> targets; ///< An empty one is counted, but cannot be read.
};

struct SanAdapter {
    std::string model;                         ///< Cut to its field, which it may fill without a terminator.
    std::vector<std::optional<SanPort>> ports; ///< An empty one is counted, but cannot be read.
    bool readable = true;
};

struct San {
    std::map<int, SanAdapter> adapters; ///< By index.
    int openHandles = 0;
    bool throwsOnPorts = false;
};

__declspec(dllexport) San& labSan();
