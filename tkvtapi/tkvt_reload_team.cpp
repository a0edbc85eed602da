#include "tkvtapi/network_connections.h"
#include "tkvtapi/tkvt_adapters.h"
#include "tkvtapi/tkvtapi.h"

#include <cstdio>

using enum tkvt_result_t;

namespace {

/// Notes in each member's record whether its connection is up.
bool tkvt_mark_member_connections(TeamRecord& team)
{
    const Library netshell(netshellLibraryName);
    if (!netshell) {
        std::printf("Failed to load netshell.dll library\n");
        return false;
    }
    return forEachConnection(netshell, [&team](const NETCON_PROPERTIES& connection) {
        if (AdapterRecord* member = findByGuid(team.members, connection.guidId)) {
            const bool down = connection.Status == NCS_DISCONNECTED || connection.Status == NCS_HARDWARE_DISABLED;
            member->connectionUp = !down;
            member->connectionDown = down;
            member->connectionDownRepeated = down;
        }
    });
}

} // namespace

tkvt_result_t tkvt_reload_team(const GUID* team)
{
    return changeTeam(*team, ReloadFailed, [](IRvNotify& notify, TeamRecord& record, const TeamsList&) {
        if (!tkvt_mark_member_connections(record))
            return ReloadFailed;
        // The second phase runs after a failed first one too, so that no member is left half-way.
        const tkvt_result_t first = changeResult(notify.RvUiReloadPhase1(&record.members), ReloadFailed);
        const tkvt_result_t second = changeResult(notify.RvUiReloadPhase2(&record.members), ReloadFailed);
        return combineResults(first, second);
    });
}
