#include "lab/tour/demo_team.h"

#include "tkvtapi/device.h"
#include "tkvtapi/record_lists.h"
#include "win32/ansi_text.h"
#include "win32/fixed_text.h"
#include "win32/guid_text.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace tour {
namespace {

const AdapterRecord* memberOf(const TeamRecord& team, const MemberBindInfo& info)
{
    const std::u16string_view name = textOf(info.guidName);
    return findByGuid(team.members, guidFromText({name.begin(), name.end()}).value_or(GUID{}));
}

void showMember(const TeamRecord& team, const MemberBindInfo& info, bool active)
{
    const AdapterRecord* member = memberOf(team, info);
    if (!member)
        throw std::runtime_error("the driver lists a member that the team does not have");
    std::printf("     %ls: link %s, %s\n", member->displayName, info.linkUp ? "up" : "down",
                active ? "active" : "not active");
}

} // namespace

void check(tkvt_result_t result, const std::string& action)
{
    if (result == tkvt_result_t::Success)
        return;
    throw std::runtime_error(action + ": " + wideToAnsi(tkvt_error_text(result)));
}

void waitUntil(const std::string& expectation, const std::function<bool()>& condition)
{
    constexpr ULONGLONG patienceMs = 30'000;
    constexpr DWORD intervalMs = 20;
    for (const ULONGLONG deadline = GetTickCount64() + patienceMs; !condition(); Sleep(intervalMs)) {
        if (GetTickCount64() > deadline)
            throw std::runtime_error(expectation + ", but it did not happen");
    }
}

std::optional<TeamRecord> findTeam()
{
    const auto teams = std::make_unique<TeamsList>();
    check(tkvt_get_teams(teams.get()), "listing the teams");
    const TeamRecord* team = findRecord(*teams, [](const TeamRecord& each) { return textOf(each.name) == teamName; });
    return team ? std::optional(*team) : std::nullopt;
}

std::optional<TeamInfoReply> askDriver(const TeamRecord& team)
{
    Device device;
    CommandRecord<TeamInfoReply> record{};
    if (tkvt_open_device(team.virtuals.items[0].guid, device) != ERROR_SUCCESS ||
        sendCommand(device.get(), Command::TeamInfo, record) != ERROR_SUCCESS)
        return std::nullopt;
    return record.payload;
}

const AdapterRecord* activeMember(const TeamRecord& team)
{
    const std::optional<TeamInfoReply> reply = askDriver(team);
    if (!reply || reply->activeMemberIndex >= reply->memberCount)
        return nullptr;
    return memberOf(team, reply->members[reply->activeMemberIndex]);
}

void showStatus(const TeamRecord& team)
{
    TeamInfoReply reply{};
    waitUntil("the driver should run the whole team", [&] {
        reply = askDriver(team).value_or(TeamInfoReply{});
        return reply.memberCount == team.members.count && reply.virtualCount == team.virtuals.count;
    });

    constexpr uint64_t unitsPerMegabit = 10'000;
    std::printf("   The driver reports: team link %s at %llu Mbit/s, %u virtual adapters, %u members:\n",
                reply.linkUp ? "up" : "down", reply.linkSpeed / unitsPerMegabit, reply.virtualCount, reply.memberCount);
    for (uint32_t index = 0; index < reply.memberCount; ++index)
        showMember(team, reply.members[index], index == reply.activeMemberIndex);
}

} // namespace tour
