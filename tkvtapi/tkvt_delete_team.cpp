#include "tkvtapi/tkvt_delete_team.h"

#include "tkvtapi/tkvt_adapters.h"
#include "tkvtapi/tkvtapi.h"
#include "tkvtapi/trace.h"

#include <span>

using enum tkvt_result_t;

namespace {

/// A team that cannot be destroyed does not keep the others alive.
tkvt_result_t destroyChosen(IRvNotify& notify, const TeamsList& teams, std::span<const GUID> chosen)
{
    bool found = false;
    tkvt_result_t result = Success;
    for (const TeamRecord& team : teams) {
        if (std::find(chosen.begin(), chosen.end(), team.guid) != chosen.end()) {
            found = true;
            result = combineResults(result, tkvt_destroy_team(notify, team));
        }
    }
    return found || chosen.empty() ? result : InvalidTeamId;
}

} // namespace

tkvt_result_t tkvt_destroy_team(IRvNotify& notify, const TeamRecord& team)
{
    const HRESULT answer = notify.RvUiDestroyTeam(&team);
    if (answer == NETCFG_S_REBOOT)
        tkvt_trace(L"%s:Reboot required \n", L"" __FILE_NAME__);
    else if (answer != S_OK)
        tkvt_trace(L"%s:%d Destroy team failed 0x%08x \n", L"" __FILE_NAME__, __LINE__, answer);
    return changeResult(answer, DeleteTeamFailed);
}

tkvt_result_t tkvt_delete_team(const GUID* teams, int32_t count)
{
    return changeConfiguration(DeleteTeamFailed, [&](IRvNotify& notify) {
        return withTeams(notify, [&](const TeamsList& existing) {
            return count < 0 ? InvalidTeamId : destroyChosen(notify, existing, std::span(teams, count));
        });
    });
}
