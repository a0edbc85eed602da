// The "Information" and "Status" rows of a team, an adapter and a virtual adapter, from their records and live state.
#pragma once

#include "tkvtapi/records.h"

#include <string>
#include <vector>

struct Row {
    explicit Row(std::wstring_view text, std::vector<Row> children = {}) : text(text), children(std::move(children)) {}

    std::wstring text;
    std::vector<Row> children;
};

using Rows = std::vector<Row>;

struct DeviceRows {
    Rows information;
    Rows status;
};

DeviceRows teamRows(const TeamRecord& team);
/// The team is null for an adapter outside any team.
DeviceRows adapterRows(const AdapterRecord& adapter, const TeamRecord* team);
DeviceRows virtualRows(const VirtualRecord& virtualAdapter, const TeamRecord& team);
