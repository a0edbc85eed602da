#pragma once

#include "tkvtapi/records.h"

#include <algorithm>

/// The first record of the list that satisfies the predicate, or null.
template <typename List, typename Predicate>
auto* findRecord(List& list, Predicate predicate)
{
    const auto found = std::find_if(list.begin(), list.end(), predicate);
    return found == list.end() ? nullptr : &*found;
}

template <typename List>
auto* findByGuid(List& list, const GUID& guid)
{
    return findRecord(list, [&](const auto& record) { return record.guid == guid; });
}

/// The list must have room.
template <typename Item, uint32_t Capacity>
void append(CountedList<Item, Capacity>& list, const Item& item)
{
    list.items[list.count++] = item;
}
