// What the page's two trees say about ports and functions.
#pragma once

#include "tkvtmfc/partition/card.h"

#include <vector>

std::wstring portLabel(const NparCard& card, uint32_t port);
std::wstring functionLabel(const NparFunction& function);
std::vector<std::wstring> functionDetails(const NparCard& card, const PciFunctionEntry& entry);
