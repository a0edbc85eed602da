/*
 * Sets up the fixture on which the page tests stand: no teams, no WMI, and a sheet opened on
 * demand. The tree accessors need openSheet to have run and the Team Management page to be
 * showing. Teams are made and read through the API, not through the pages, and a failing call ends
 * the test with the API's error text.
 */
#include "tests/pages/harness/page_test.h"

#include "lab/netcfg/network_setup.h"
#include "tkvtmfc/teams/resource.h"
#include "win32/fixed_text.h"

PageTest::PageTest()
{
    lab::setWmiAvailable(false);
    lab::removeAllTeams();
}

ui::Sheet& PageTest::openSheet(const GUID& adapter)
{
    // emplace destroys an earlier sheet first, which closes its dialogs and joins its thread
    // before the new one starts.
    return sheet.emplace(library, adapter);
}

ui::Tree PageTest::teamsTree() const
{
    return sheet->page().control<ui::Tree>(IDC_TREE_TEAMS);
}

ui::Tree PageTest::dataTree() const
{
    return sheet->page().control<ui::Tree>(IDC_TREE_TEAM_DATA);
}

TeamRecord PageTest::makeTeam(const std::wstring& name, TeamType type, const std::vector<lab::PciDevice>& members,
                              const std::function<void(CreateTeamRequest&)>& adjust)
{
    CreateTeamRequest request{};
    copyText(request.name, name);
    request.type = type;
    request.distribution = DistributionType::AutoSelect;
    for (const lab::PciDevice& member : members)
        request.members[request.memberCount++] = member.guid;
    if (adjust)
        adjust(request);
    if (const tkvt_result_t result = tkvt_create_team(&request); result != tkvt_result_t::Success)
        ui::fail(L"cannot create " + name + L": " + tkvt_error_text(result));
    // Read back from the store, so the caller gets what was saved and not what was asked for.
    return storedTeam(name);
}

TeamRecord PageTest::storedTeam(const std::wstring& name)
{
    const auto teams = storedTeams();
    for (const TeamRecord& team : *teams) {
        if (team.name == name)
            return team;
    }
    ui::fail(L"there is no team " + name);
}

std::unique_ptr<TeamsList> PageTest::storedTeams()
{
    auto teams = std::make_unique<TeamsList>();
    if (const tkvt_result_t result = tkvt_get_teams(teams.get()); result != tkvt_result_t::Success)
        ui::fail(tkvt_error_text(result));
    return teams;
}
