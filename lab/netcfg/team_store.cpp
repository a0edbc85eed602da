#include "lab/netcfg/team_store.h"

#include "win32/registry_key.h"

#include <stdexcept>

namespace lab {
namespace {

constexpr wchar_t storeKey[] = L"SYSTEM\\CurrentControlSet\\Control\\Network\\rv_team_p";
constexpr wchar_t storeValue[] = L"TeamRecords";

} // namespace

Teams loadTeams()
{
    Teams teams(maxTeams);
    DWORD size = teams.size() * sizeof(TeamRecord);
    const LSTATUS status =
        RegGetValueW(HKEY_LOCAL_MACHINE, storeKey, storeValue, RRF_RT_REG_BINARY, nullptr, teams.data(), &size);
    teams.resize(status == ERROR_SUCCESS ? size / sizeof(TeamRecord) : 0);
    return teams;
}

void storeTeams(const Teams& teams)
{
    const RegistryKey key = RegistryKey::create(HKEY_LOCAL_MACHINE, storeKey);
    if (!key.write(storeValue, REG_BINARY, teams.data(), teams.size() * sizeof(TeamRecord)))
        throw std::runtime_error("cannot store the teams");
}

const TeamRecord* teamOf(const Teams& teams, const GUID& adapter)
{
    for (const TeamRecord& team : teams) {
        if (findByGuid(team.members, adapter))
            return &team;
    }
    return nullptr;
}

} // namespace lab
