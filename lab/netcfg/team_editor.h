#pragma once

#include "lab/netcfg/team_store.h"

#include <windows.h>

namespace lab {

/// One connection's working copy of the teams. Nothing of it lasts until apply().
/// It keeps the teams consistent, but checks no name, mode or VLAN id: that is its callers' business.
/// A change that is refused answers E_INVALIDARG, and leaves the teams as they were.
class TeamEditor {
public:
    const Teams& teams() const { return m_teams; }
    const TeamRecord* find(const GUID& team) const;
    /// The present adapters that belong to no team.
    AdaptersList freeAdapters() const;

    HRESULT create(const TeamRecord& wanted);
    HRESULT modify(const TeamRecord& wanted);
    HRESULT setProperties(const GUID& team, const PropertyList& changes);
    HRESULT destroy(const GUID& team);
    /// The members' team will be formed anew. Their connection words must be true.
    HRESULT reload(const MembersList& members);

    HRESULT addMembers(const GUID& team, const AdaptersList& adapters);
    /// A team outlives its last member, but loses a preferred primary that leaves.
    HRESULT removeMembers(const GUID& team, const AdaptersList& adapters);

    HRESULT addVirtuals(const GUID& team, const VirtualsList& virtuals);
    HRESULT modifyVirtuals(const GUID& team, const VirtualsList& virtuals);
    HRESULT removeVirtuals(const GUID& team, const VirtualsList& virtuals);

    /// Stores the teams, and returns when the driver has them.
    void apply();

private:
    template <typename Change>
    HRESULT edit(const GUID& team, Change change);
    bool admit(TeamRecord& team, const GUID& adapter) const;

    Teams m_teams = loadTeams();
    std::vector<GUID> m_formedAnew;
    bool m_changed = false;
};

} // namespace lab
