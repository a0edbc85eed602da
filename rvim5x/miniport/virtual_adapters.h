#pragma once

#include "common/team_modes.h"
#include "rvim5x/kernel/bounded_list.h"

struct RvVirt;

inline constexpr uint32_t vlanIdCount = 4096;

/// A team's virtual adapters, indexed by VLAN so that receiving costs the same with 1 of them or 64.
/// Guarded by the team's lock.
class VirtualAdapters {
public:
    uint32_t size() const { return m_adapters.size(); }
    bool empty() const { return m_adapters.empty(); }
    bool contains(RvVirt& virt) const { return m_adapters.contains(&virt); }
    RvVirt* const* begin() const { return m_adapters.begin(); }
    RvVirt* const* end() const { return m_adapters.end(); }

    /// False when there is no room.
    bool add(RvVirt& virt) { return m_adapters.append(&virt); }
    /// False when the adapter was not there.
    bool remove(RvVirt& virt);

    /// To be called when an adapter has become, or ceased to be, initialised.
    void reindex();

    /// The first initialised adapter that is tagged with this id, or for id 0 untagged. Null when there is none.
    RvVirt* forVlan(uint32_t vlanId) const
    {
        const uint8_t position = m_positionOfVlan[vlanId];
        return position != 0 ? m_adapters[position - 1] : nullptr;
    }

private:
    BoundedList<RvVirt*, maxTeamVirtuals> m_adapters;
    uint8_t m_positionOfVlan[vlanIdCount] = {}; ///< Counted from 1.
};
