/*
 * Builds team configurations through the API, prints them as text and writes configuration files
 * whose digest fits. Requests start from teamRequest or modifyRequest, go to the API, and every
 * refused call becomes an exception through require. Records come back as copies taken from a
 * freshly read list, so a caller that changes a team afterwards holds an old picture of it.
 * buildAwkwardTeams and describeTeams belong together: the first sets up what the second turns
 * into text that can be compared.
 */
#include "tests/api/configurations.h"

#include "lab/machine/control.h"
#include "tkvtapi/file_hasher.h"
#include "tkvtapi/mac_text.h"
#include "tkvtapi/record_lists.h"
#include "win32/fixed_text.h"
#include "win32/guid_text.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

std::string ascii(std::wstring_view text)
{
    std::string result;
    for (const wchar_t character : text)
        result += character < 0x80 ? std::string(1, static_cast<char>(character)) : "#" + std::to_string(character);
    return result;
}

// Members are told by GUID, but the GUIDs of the team and its virtual adapters are left out, so
// teams built alike from the same adapters give the same text.
void describe(std::ostream& out, const TeamRecord& team)
{
    out << "team '" << ascii(team.name) << "' type " << static_cast<int>(team.type) << " failback "
        << static_cast<int>(team.failback) << " after " << team.failbackDelay << " distribution "
        << static_cast<int>(team.distribution) << " lacp " << static_cast<int>(team.lacpMode) << " mac " << team.macSet
        << ' ' << ascii(macToText(team.mac, L"-")) << " primary " << team.primarySet << ' '
        << ascii(guidToText(team.primary.guid));
    for (const PropertyEntry& property : team.properties)
        out << ' ' << ascii(property.keyword) << '=' << property.value;
    out << '\n';
    for (const AdapterRecord& member : team.members)
        out << "  member " << ascii(guidToText(member.guid)) << '\n';
    for (const VirtualRecord& adapter : team.virtuals)
        out << "  virtual '" << ascii(adapter.name) << "' tagged " << adapter.tagged << " id " << adapter.vlanId
            << '\n';
}

void buildTeamWithEverySetting(const LabAdapters& adapters)
{
    CreateTeamRequest request =
        teamRequest(L"Z\u00FCrich \u6771", {adapters.foreign, adapters.plain[0], adapters.older});
    request.failback = FailbackType::PreferredPrimary;
    request.failbackDelay = maxDelaySeconds;
    request.primary = adapters.older;
    copyText(request.macText, L"02-AB-00-00-00-FF");
    append(request.properties, PropertyEntry{5, L"*JumboPacket", 9014, 0});
    const TeamRecord team = createTeam(request);
    // The untagged adapter is the only virtual one in a new team, hence items[0]. It keeps its tag
    // state and id and changes only its name.
    require(tkvt_modify_vlan(&team.guid, &team.virtuals.items[0].guid, L"Renamed", false, 0));
    require(tkvt_add_vlan(&team.guid, false, maxVlanId, nullptr, false));
}

/// A tagged adapter has the name and the id that the untagged one is born with, and stands before it.
void buildTeamWithUntaggedLast(const LabAdapters& adapters)
{
    CreateTeamRequest request = teamRequest(L"Lacp", {adapters.plain[1], adapters.plain[2]}, TeamType::Dynamic8023ad);
    request.lacpMode = LacpMode::Passive;
    const TeamRecord team = createTeam(request);
    // This has to come first: until the born adapter moves to id 7 and gives up its name, id 0 and
    // the name "Lacp" are taken, and a second untagged adapter would be refused.
    require(tkvt_modify_vlan(&team.guid, &team.virtuals.items[0].guid, L"", true, 7));
    require(tkvt_add_vlan(&team.guid, false, 0, L"Lacp", false));
    require(tkvt_add_vlan(&team.guid, false, 9, L"Last", true));
}

/// It keeps the failback of its former type, and has no virtual adapter.
void buildRetypedTeam(const LabAdapters& adapters)
{
    const TeamRecord team = createTeam(teamRequest(std::wstring(maxNameLength, L'n'), {adapters.partition}));
    ModifyTeamRequest request = modifyRequest(team.guid, TeamType::SwitchIndependent);
    request.failbackDelay = 30;
    require(tkvt_modify_team(&request));
    // The GUID comes from the record read before the change of type, which still names the same
    // virtual adapter.
    require(tkvt_remove_virtual(&team.guid, &team.virtuals.items[0].guid));
}

} // namespace

LabAdapters::LabAdapters()
{
    for (const lab::PciDevice& device : lab::adaptersOf(lab::CardKind::Plain))
        plain.push_back(device.guid);
    // The roles follow from the order in which the lab lists the functions of the card. A missing
    // one makes at() throw here instead of in some later test.
    const std::vector<lab::PciDevice> converged = lab::adaptersOf(lab::CardKind::Converged);
    partition = converged.at(0).guid;
    cna = converged.at(1).guid;
    siblingPartition = converged.at(2).guid;
    older = lab::adaptersOf(lab::CardKind::Older).at(0).guid;
    foreign = lab::adaptersOf(lab::CardKind::Foreign).at(0).guid;
}

// Fields not set here stay zero, which means no failback delay, primary, address or properties.
// The caller keeps the members within the request's array.
CreateTeamRequest teamRequest(const std::wstring& name, const std::vector<GUID>& members, TeamType type)
{
    CreateTeamRequest request{};
    copyText(request.name, name);
    request.type = type;
    request.distribution = DistributionType::AutoSelect;
    request.memberCount = std::ranges::copy(members, request.members).out - request.members;
    return request;
}

// An empty name leaves the team's name as it is, but the zero primary and macGiven clear the
// primary and the address.
ModifyTeamRequest modifyRequest(const GUID& team, TeamType type)
{
    ModifyTeamRequest request{};
    request.team = team;
    request.type = type;
    request.distribution = DistributionType::MacAddress;
    return request;
}

void require(tkvt_result_t result)
{
    if (result != tkvt_result_t::Success)
        throw std::runtime_error(ascii(tkvt_error_text(result)));
}

std::unique_ptr<TeamsList> currentTeams()
{
    auto teams = std::make_unique<TeamsList>();
    require(tkvt_get_teams(teams.get()));
    return teams;
}

TeamRecord teamNamed(const std::wstring& name)
{
    const auto teams = currentTeams();
    const TeamRecord* team = findRecord(*teams, [&](const TeamRecord& listed) { return listed.name == name; });
    if (!team)
        throw std::runtime_error("no team is named " + ascii(name));
    return *team;
}

// The new team is looked up by the requested name, so a request with an empty name, which makes
// the API generate one, cannot go through here.
TeamRecord createTeam(const CreateTeamRequest& request)
{
    require(tkvt_create_team(&request));
    return teamNamed(request.name);
}

void buildAwkwardTeams(const LabAdapters& adapters)
{
    buildTeamWithEverySetting(adapters);
    buildTeamWithUntaggedLast(adapters);
    buildRetypedTeam(adapters);
    // Each adapter is used for one team only, since a teamed one cannot join another.
    createTeam(teamRequest(L"Static", {adapters.plain[3]}, TeamType::Static8023ad));
    require(tkvt_add_vlan(&adapters.cna, true, 100, nullptr, false));
}

std::string describeTeams()
{
    std::ostringstream out;
    const auto teams = currentTeams();
    for (const TeamRecord& team : *teams)
        describe(out, team);
    return out.str();
}

void writeSealed(const std::filesystem::path& path, TeamConfigFile& image)
{
    const auto write = [&] {
        // A read-only file from an earlier run could not be opened for writing. The call fails
        // when there is no file yet, which does no harm.
        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(&image), sizeof image))
            throw std::runtime_error("the sealed file cannot be written");
    };
    // The digest covers the file with its own field zeroed, so the image is written once to be
    // hashed and again with the result.
    image.digest = {};
    write();
    {
        FileHasher hasher(path.c_str(), 300'000);
        while (hasher.HashNextChunk()) {
        }
        image.digest = hasher.digestText();
    }
    write();
}
