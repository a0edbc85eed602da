#include "rvim5x/miniport/virtual_adapters.h"

#include "rvim5x/miniport/virtual_adapter.h"

bool VirtualAdapters::remove(RvVirt& virt)
{
    const bool removed = m_adapters.remove(&virt);
    reindex();
    return removed;
}

void VirtualAdapters::reindex()
{
    std::memset(m_positionOfVlan, 0, sizeof(m_positionOfVlan));

    // Backwards, so that the first adapter of a VLAN is the one that stays.
    for (uint32_t position = m_adapters.size(); position > 0; --position) {
        const RvVirt& virt = *m_adapters[position - 1];
        if (virt.state == VirtState::Initialised && virt.vlan)
            m_positionOfVlan[*virt.vlan] = position;
    }
}
