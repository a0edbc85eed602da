// usage: labtour.exe failover | delete | restored
//
// The 64-bit stages of the tour. tour.sh runs the 32-bit teamsnap between them.
#include "lab/machine/control.h"
#include "lab/tour/demo_team.h"
#include "tkvtapi/record_lists.h"
#include "win32/com_initialization.h"
#include "win32/fixed_text.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace tour {
namespace {

constexpr uint32_t vlanId = 100;
constexpr uint32_t burst = 1000;

TeamRecord existingTeam()
{
    const std::optional<TeamRecord> team = findTeam();
    if (!team)
        throw std::runtime_error("the team is not in the configuration");
    return *team;
}

const VirtualRecord& vlanOf(const TeamRecord& team)
{
    const auto* vlan = findRecord(team.virtuals, [](const auto& each) { return each.tagged && each.vlanId == vlanId; });
    if (!vlan)
        throw std::runtime_error("the team has no such VLAN");
    return *vlan;
}

/// Two of the maker's adapters that are free and connected, on different cards.
std::array<lab::PciDevice, 2> chooseAdapters()
{
    const auto free = std::make_unique<AdaptersList>();
    check(tkvt_get_adapters(free.get()), "listing the adapters");
    std::optional<lab::PciDevice> first;
    for (const lab::CardKind kind : {lab::CardKind::Plain, lab::CardKind::Converged}) {
        for (const lab::PciDevice& device : lab::adaptersOf(kind)) {
            if (!findByGuid(*free, device.guid) || !device.enabled || !device.linkUp)
                continue;
            if (!first)
                first = device;
            else if (first->bus != device.bus)
                return {*first, device};
        }
    }
    throw std::runtime_error("the tour needs two free adapters; './run reset' removes every team");
}

TeamRecord createTeam()
{
    if (const std::optional<TeamRecord> earlier = findTeam()) {
        check(tkvt_delete_team(&earlier->guid, 1), "deleting the earlier team");
        std::printf("   Deleted the \"%ls\" that an earlier run left.\n", teamName);
    }

    const auto [primary, standby] = chooseAdapters();
    CreateTeamRequest request{};
    copyText(request.name, teamName);
    request.type = TeamType::Failsafe;
    request.failback = FailbackType::PreferredPrimary;
    request.primary = primary.guid;
    request.members[request.memberCount++] = primary.guid;
    request.members[request.memberCount++] = standby.guid;
    check(tkvt_create_team(&request), "creating the team");
    std::printf("   Created \"%ls\", which prefers %ls.\n", teamName, primary.name);

    const TeamRecord team = existingTeam();
    check(tkvt_add_vlan(&team.guid, 0, vlanId, nullptr, 0), "adding the VLAN");
    std::printf("   Added VLAN %u. Windows sees it as a network adapter of its own, beside the untagged one.\n",
                vlanId);
    return existingTeam();
}

void showSending(const TeamRecord& team, const AdapterRecord& carrier)
{
    std::vector<uint32_t> before;
    for (const AdapterRecord& member : team.members)
        before.push_back(lab::frameCounts(member.guid).sent);
    lab::sendFrames(vlanOf(team).guid, burst);
    std::printf("   Sent %u frames on VLAN %u. Seen on the cables:\n", burst, vlanId);

    bool asExpected = true;
    for (uint32_t index = 0; index < team.members.count; ++index) {
        const AdapterRecord& member = team.members.items[index];
        const lab::FrameCounts counts = lab::frameCounts(member.guid);
        const uint32_t sent = counts.sent - before[index];
        std::printf("     %ls: %u frames", member.displayName, sent);
        if (sent > 0)
            std::printf(", tagged %u", counts.lastVlanId);
        std::printf("\n");
        asExpected &= member.guid == carrier.guid ? sent == burst && counts.lastVlanId == vlanId : sent == 0;
    }
    if (!asExpected)
        throw std::runtime_error("every frame should have left tagged, through the active member");
}

void showReceiving(const TeamRecord& team, const AdapterRecord& carrier)
{
    const GUID& vlan = vlanOf(team).guid;
    const uint32_t before = lab::frameCounts(vlan).received;
    lab::injectFrames(carrier.guid, askDriver(team).value_or(TeamInfoReply{}).currentAddress, vlanId, burst);
    const uint32_t delivered = lab::frameCounts(vlan).received - before;
    std::printf("   %u tagged frames came in on the active member's cable; %u reached the VLAN's adapter.\n", burst,
                delivered);
    if (delivered != burst)
        throw std::runtime_error("every frame should have been delivered once");
}

/// Shows that the member takes over, and carries the traffic both ways.
void showTrafficThrough(const TeamRecord& team, const AdapterRecord& member)
{
    waitUntil("the right member should become active", [&] {
        const AdapterRecord* active = activeMember(team);
        return active && active->guid == member.guid;
    });
    showStatus(team);
    showSending(team, member);
    showReceiving(team, member);
}

void showFailover()
{
    std::puts("1. Joining two adapters into a failsafe team: one carries the traffic, the other stands by.");
    const TeamRecord team = createTeam();
    const AdapterRecord& primary = team.members.items[0];
    const AdapterRecord& standby = team.members.items[1];

    std::puts("\n2. Passing traffic through the teaming driver, rvzorv.sys.");
    showTrafficThrough(team, primary);

    std::printf("\n3. Pulling the cable of %ls. The team should fail over.\n", primary.displayName);
    lab::pullCable(primary.guid);
    showTrafficThrough(team, standby);

    std::puts("\n4. Plugging it in again. The team should go back to the adapter that it prefers.");
    lab::plugCable(primary.guid);
    showTrafficThrough(team, primary);
}

void deleteTeam()
{
    const TeamRecord team = existingTeam();
    check(tkvt_delete_team(&team.guid, 1), "deleting the team");
    waitUntil("the driver should give the team up", [&] { return !askDriver(team); });
    std::printf("   \"%ls\" is gone: the driver no longer answers for it.\n", teamName);
}

void showRestoredTeam()
{
    const TeamRecord team = existingTeam();
    std::printf("   \"%ls\" is back, with its VLAN \"%ls\".\n", team.name, vlanOf(team).name);
    showTrafficThrough(team, team.primary);
}

} // namespace
} // namespace tour

int main(int argc, char** argv)
try {
    // The reader is a Linux terminal, which should see each line at once and without a carriage return.
    _setmode(_fileno(stdout), _O_BINARY);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const ComInitialization com(COINIT_MULTITHREADED);

    const std::string_view stage = argc == 2 ? argv[1] : "";
    if (stage == "failover")
        tour::showFailover();
    else if (stage == "delete")
        tour::deleteTeam();
    else if (stage == "restored")
        tour::showRestoredTeam();
    else
        throw std::runtime_error("the stages are failover, delete and restored");
    return 0;
} catch (const std::exception& error) {
    std::fprintf(stderr, "error: %s\n", error.what());
    return 1;
}
