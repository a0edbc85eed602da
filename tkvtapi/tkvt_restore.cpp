// Restoring. Everything that can be known beforehand is checked before the first team is destroyed; from then on a
// failure leaves the teams made so far.

#include "tkvtapi/eligibility.h"
#include "tkvtapi/mac_text.h"
#include "tkvtapi/member_checks.h"
#include "tkvtapi/properties.h"
#include "tkvtapi/temporary_config_file.h"
#include "tkvtapi/tkvt_adapters.h"
#include "tkvtapi/tkvt_create_team.h"
#include "tkvtapi/tkvt_delete_team.h"
#include "tkvtapi/tkvtapi.h"
#include "tkvtapi/vlans.h"
#include "win32/fixed_text.h"
#include "win32/handle.h"

using enum tkvt_result_t;

namespace {

tkvt_result_t readImage(const wchar_t* path, TeamConfigFile& image)
{
    const Handle file(CreateFileW(path, GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    DWORD read = 0;
    if (!file || !ReadFile(file.get(), &image, sizeof image, &read, nullptr))
        return FileOperationFailed;
    return read == sizeof image && image.signature == configSignature ? Success : FileCorrupted;
}

tkvt_result_t checkDigest(TeamConfigFile& image)
{
    wchar_t folder[MAX_PATH + 1];
    const DWORD length = GetTempPathW(std::size(folder), folder);
    if (length == 0 || length >= std::size(folder))
        return FileOperationFailed;
    const DigestText stored = image.digest;
    TemporaryConfigFile copy(folder, L"RVR");
    if (const auto result = copy.computeDigest(image, AllocationFailed, RestoreFailed); result != Success)
        return result;
    return image.digest == stored ? Success : FileCorrupted;
}

/// The saved properties are checked against this machine's table, which creation will check them against too.
tkvt_result_t loadImage(IRvNotify& notify, const wchar_t* path, TeamConfigFile& image)
{
    if (const auto result = readImage(path, image); result != Success)
        return result;
    if (const auto result = checkDigest(image); result != Success)
        return result;
    return withPropertyTable(notify, [&](const PropertyTable& table) {
        return isRestorable(image.teams, {table.begin(), table.end()}) ? Success : FileCorrupted;
    });
}

/// Replaces a saved member by the present adapter of the same kind in the same slot, which no other member can then
/// have. Should several fit, the very adapter that was saved is preferred.
bool claimAdapter(AdapterRecord& member, AdaptersList& unclaimed)
{
    const auto fits = [&](const AdapterRecord& adapter) {
        return textOf(adapter.hardwareId) == textOf(member.hardwareId) &&
               textOf(adapter.location) == textOf(member.location);
    };
    AdapterRecord* adapter = findByGuid(unclaimed, member.guid);
    if (!adapter || !fits(*adapter))
        adapter = findRecord(unclaimed, fits);
    if (!adapter)
        return false;
    member = *adapter;
    unclaimed.count = std::copy(adapter + 1, unclaimed.end(), adapter) - unclaimed.begin();
    return true;
}

tkvt_result_t tkvt_match_saved_adapters(IRvNotify& notify, TeamsList& saved)
{
    return withAdapters(notify, Adapters::All, [&](AdaptersList& unclaimed) {
        for (TeamRecord& team : saved) {
            const AdapterRecord* primary = team.primarySet ? findByGuid(team.members, team.primary.guid) : nullptr;
            for (AdapterRecord& member : team.members) {
                if (!claimAdapter(member, unclaimed))
                    return AdapterNotPresent;
            }
            if (primary)
                team.primary = *primary;
        }
        return Success;
    });
}

/// Null when memory is short.
HeapPtr<CreateTeamRequest> requestFor(const TeamRecord& saved)
{
    auto request = allocate<CreateTeamRequest>();
    if (!request)
        return request;
    copyText(request->name, textOf(saved.name));
    request->type = saved.type;
    request->failback = saved.failback;
    request->distribution = saved.distribution;
    request->lacpMode = saved.lacpMode;
    request->failbackDelay = saved.failbackDelay;
    if (saved.primarySet)
        request->primary = saved.primary.guid;
    if (saved.macSet)
        copyText(request->macText, macToText(saved.mac, L""));
    std::ranges::transform(saved.members, request->members, &AdapterRecord::guid);
    request->memberCount = saved.members.count;
    request->properties = saved.properties;
    return request;
}

/// The adapters or their drivers may have changed since the file was saved, or the file may lie about them.
tkvt_result_t checkPresentMembers(IRvNotify& notify, const TeamsList& saved)
{
    for (const TeamRecord& team : saved) {
        if (std::ranges::any_of(team.members, hasOutdatedDriver))
            return OlderDriverNotSupported;
        if (const auto result = checkEligibility(team); result != Success)
            return result;
        const auto request = requestFor(team);
        if (!request)
            return AllocationFailed;
        if (const auto result = checkRequestedMembers(notify, *request, team.members); result != Success)
            return result;
    }
    return Success;
}

tkvt_result_t destroyAllTeams(IRvNotify& notify)
{
    return withTeams(notify, [&](const TeamsList& teams) {
        tkvt_result_t result = Success;
        for (const TeamRecord& team : teams) {
            result = combineResults(result, tkvt_destroy_team(notify, team));
            if (!isChangeMade(result))
                return RestoreFailed;
        }
        return result;
    });
}

/// A team keeps the modes of its former types, which creation resets.
tkvt_result_t restoreUnusedModes(IRvNotify& notify, TeamRecord& team, const TeamRecord& saved)
{
    if (team.failback == saved.failback && team.distribution == saved.distribution &&
        team.failbackDelay == saved.failbackDelay)
        return Success;
    team.failback = saved.failback;
    team.distribution = saved.distribution;
    team.failbackDelay = saved.failbackDelay;
    return changeResult(notify.RvUiModifyTeam(&team), RestoreFailed);
}

tkvt_result_t restoreVirtual(IRvNotify& notify, const TeamRecord& team, const VirtualsList& saved, uint32_t index)
{
    const VirtualRecord& given = team.virtuals.items[index];
    if (index >= saved.count)
        return removeVirtual(notify, team.guid, given);
    VirtualRecord wanted = saved.items[index];
    if (index < team.virtuals.count)
        return tkvt_do_modify_vlan(notify, team.guid, given.guid, wanted.name, wanted.tagged, wanted.vlanId);
    wanted.guid = {};
    wanted.reserved = 0;
    return addVirtual(notify, team.guid, wanted);
}

/// The untagged adapter that a new team is given becomes the first saved one, tagged or not. So it never stands in
/// the way of a saved name, a saved id or the 64th adapter, and the order is kept.
tkvt_result_t restoreVirtuals(IRvNotify& notify, const TeamRecord& team, const VirtualsList& saved)
{
    for (uint32_t index = 0; index < std::max(saved.size(), team.virtuals.size()); ++index) {
        if (restoreVirtual(notify, team, saved, index) != Success)
            return VirtualChangeFailed;
    }
    return Success;
}

tkvt_result_t restoreTeam(IRvNotify& notify, const TeamRecord& saved)
{
    const auto request = requestFor(saved);
    const tkvt_result_t created = request ? tkvt_do_create_team(notify, *request) : AllocationFailed;
    if (!isChangeMade(created))
        return created;
    const tkvt_result_t completed = withTeams(notify, [&](TeamsList& teams) {
        TeamRecord* team =
            findRecord(teams, [&](const TeamRecord& listed) { return textOf(listed.name) == textOf(saved.name); });
        if (!team)
            return RestoreFailed;
        const tkvt_result_t result = restoreUnusedModes(notify, *team, saved);
        return isChangeMade(result) ? combineResults(result, restoreVirtuals(notify, *team, saved.virtuals)) : result;
    });
    return combineResults(created, completed);
}

tkvt_result_t replaceTeams(IRvNotify& notify, const TeamsList& saved)
{
    tkvt_result_t result = destroyAllTeams(notify);
    for (const TeamRecord& team : saved) {
        if (isChangeMade(result))
            result = combineResults(result, restoreTeam(notify, team));
    }
    return result;
}

} // namespace

tkvt_result_t tkvt_restore_team_config(const wchar_t* path)
{
    return changeConfiguration(RestoreFailed, [&](IRvNotify& notify) {
        const auto image = allocate<TeamConfigFile>();
        tkvt_result_t result = image ? loadImage(notify, path, *image) : AllocationFailed;
        if (result == Success)
            result = tkvt_match_saved_adapters(notify, image->teams);
        if (result == Success)
            result = checkPresentMembers(notify, image->teams);
        return result == Success ? replaceTeams(notify, image->teams) : result;
    });
}
