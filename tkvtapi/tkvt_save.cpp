// Saving. The file is completed under another name beside its target and then moved into place, so that a failure
// leaves the path as it was.

#include "tkvtapi/properties.h"
#include "tkvtapi/temporary_config_file.h"
#include "tkvtapi/tkvt_adapters.h"
#include "tkvtapi/tkvtapi.h"

#include <cstring>

using enum tkvt_result_t;

namespace {

bool isReadOnly(const wchar_t* path)
{
    const DWORD attributes = GetFileAttributesW(path);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

bool getFolderOf(const wchar_t* path, wchar_t (&folder)[MAX_PATH])
{
    wchar_t* name = nullptr;
    const DWORD length = GetFullPathNameW(path, MAX_PATH, folder, &name);
    if (length == 0 || length >= MAX_PATH || !name)
        return false;
    *name = L'\0';
    return true;
}

/// Removing members can leave a team with none, or with a primary that is gone. Neither can be created again.
void dropRemains(TeamsList& teams)
{
    TeamRecord* keptEnd =
        std::remove_if(teams.begin(), teams.end(), [](const TeamRecord& team) { return team.members.count == 0; });
    std::memset(keptEnd, 0, (teams.end() - keptEnd) * sizeof(TeamRecord));
    teams.count = keptEnd - teams.begin();
    for (TeamRecord& team : teams) {
        if (team.primarySet && !tkvt_is_team_member(&team, &team.primary.guid)) {
            team.primarySet = false;
            team.primary = {};
        }
    }
}

tkvt_result_t fillImage(IRvNotify& notify, TeamConfigFile& image)
{
    image.signatureLength = sizeof image.signature;
    image.signature = configSignature;
    image.listLength = sizeof image.teams;
    if (const auto result = tkvt_fetch_teams(notify, image.teams); result != Success)
        return result;
    dropRemains(image.teams);
    // Better to fail now than on the day when the file is needed.
    const tkvt_result_t checked = withPropertyTable(notify, [&](const PropertyTable& table) {
        return isRestorable(image.teams, {table.begin(), table.end()}) ? Success : SaveFailed;
    });
    return checked == PropertyCallFailed ? SaveFailed : checked;
}

tkvt_result_t writeImage(TeamConfigFile& image, const wchar_t* path)
{
    wchar_t folder[MAX_PATH];
    if (isReadOnly(path) || !getFolderOf(path, folder))
        return FileOperationFailed;
    TemporaryConfigFile file(folder, L"RVS");
    if (const auto result = file.computeDigest(image, SaveFailed, SaveFailed); result != Success)
        return result;
    return file.write(image) && file.publish(path) ? Success : FileOperationFailed;
}

} // namespace

tkvt_result_t tkvt_save_team_config(const wchar_t* path)
{
    return readConfiguration([&](IRvNotify& notify) {
        const auto image = allocate<TeamConfigFile>();
        if (!image)
            return AllocationFailed;
        const tkvt_result_t result = fillImage(notify, *image);
        return result == Success ? writeImage(*image, path) : result;
    });
}
