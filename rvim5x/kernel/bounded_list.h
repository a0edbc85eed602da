#pragma once

#include <algorithm>
#include <cstdint>
#include <span>

/// Up to Capacity plain items, without gaps.
template <typename Item, uint32_t Capacity>
class BoundedList {
public:
    uint32_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    bool full() const { return m_size == Capacity; }
    bool contains(const Item& item) const { return std::find(begin(), end(), item) != end(); }

    const Item& operator[](uint32_t index) const { return m_items[index]; }
    const Item* begin() const { return m_items; }
    const Item* end() const { return m_items + m_size; }

    /// False when there is no room.
    bool append(const Item& item)
    {
        if (full())
            return false;
        m_items[m_size++] = item;
        return true;
    }

    /// Appends the items that are not there yet. False when one found no room.
    bool merge(std::span<const Item> items)
    {
        return std::all_of(items.begin(), items.end(),
                           [&](const Item& item) { return contains(item) || append(item); });
    }

    /// The last item moves into the gap. False when the item was not there.
    bool remove(const Item& item)
    {
        Item* found = std::find(m_items, m_items + m_size, item);
        if (found == end())
            return false;
        *found = m_items[--m_size];
        return true;
    }

private:
    uint32_t m_size = 0;
    Item m_items[Capacity] = {};
};
