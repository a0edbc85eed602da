// How a virtual adapter answers. In the team's OID worker, with its settingsLock held.
#pragma once

#include "rvim5x/miniport/virtual_adapter.h"
#include "rvim5x/protocol/member_request.h"

/// What the team does not know itself, its preferred primary is asked.
OidResult rvTeamOidQuery(RvTeam& team, RvVirt& virt, NDIS_OID oid, Bytes buffer);

/// Keeps the value, for the worker to push to the members. A failed set changes nothing.
OidResult rvTeamOidSet(RvTeam& team, RvVirt& virt, NDIS_OID oid, Bytes buffer);

inline bool offersRss(const RvTeam& team, const RvVirt& virt)
{
    return team.config.rss && virt.isFirst;
}
