#include "tkvtapi/tkvt_adapters.h"

#include "tkvtapi/tkvtapi.h"
#include "tkvtapi/trace.h"

#include <cstring>
#include <span>

using enum tkvt_result_t;

namespace {

/// An adapter that does not answer is listed as neither CNA nor partition.
void probeFlags(std::span<AdapterRecord> adapters)
{
    for (AdapterRecord& adapter : adapters)
        tkvt_get_cna_npar_flags(&adapter, &adapter.cna, &adapter.partition);
}

} // namespace

tkvt_result_t tkvt_fetch_teams(IRvNotify& notify, TeamsList& teams)
{
    const HRESULT answer = notify.RvUiGetTeamsList(&teams);
    if (answer != S_OK)
        tkvt_trace(L"%s:%d RvUiGetTeamsList failed 0x%08x \n", L"" __FILE_NAME__, __LINE__, answer);
    return callResult(answer, TeamsListFailed);
}

tkvt_result_t tkvt_get_teams(TeamsList* teams)
{
    return readConfiguration([&](IRvNotify& notify) {
        std::memset(teams, 0, sizeof *teams);
        if (const auto result = tkvt_fetch_teams(notify, *teams); result != Success)
            return result;
        for (TeamRecord& team : *teams)
            probeFlags(team.members);
        return Success;
    });
}

tkvt_result_t tkvt_get_adapters(AdaptersList* adapters)
{
    return readConfiguration([&](IRvNotify& notify) {
        adapters->count = 0;
        if (notify.RvUiGetAdaptersList(adapters) != S_OK)
            return AdaptersListFailed;
        probeFlags(*adapters);
        return Success;
    });
}

bool tkvt_is_team_member(const TeamRecord* team, const GUID* adapter)
{
    return findByGuid(team->members, *adapter) != nullptr;
}
