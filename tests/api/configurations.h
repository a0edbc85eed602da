// Building and describing team configurations through the API. A step that fails throws.
#pragma once

#include "tkvtapi/team_config_file.h"
#include "tkvtapi/tkvtapi.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

/// The lab machine's adapters, by what sets them apart.
struct LabAdapters {
    LabAdapters();

    std::vector<GUID> plain;
    GUID partition;        ///< The privileged function of the converged card.
    GUID siblingPartition; ///< On the same port.
    GUID cna;
    GUID older;
    GUID foreign;
};

inline constexpr GUID unknownGuid = {0xDEAD, 0, 0, {}};

CreateTeamRequest teamRequest(const std::wstring& name, const std::vector<GUID>& members,
                              TeamType type = TeamType::Failsafe);
/// Gives the team another type, with modes that suit it.
ModifyTeamRequest modifyRequest(const GUID& team, TeamType type = TeamType::Failsafe);

void require(tkvt_result_t result);
std::unique_ptr<TeamsList> currentTeams();
TeamRecord teamNamed(const std::wstring& name);
TeamRecord createTeam(const CreateTeamRequest& request);

/// Teams of every type, with what is hardest to bring back from a file.
void buildAwkwardTeams(const LabAdapters& adapters);

/// A line for each team, member and virtual adapter, with all that a restore must bring back.
std::string describeTeams();

/// Writes the image with a digest that fits it, as anyone could.
void writeSealed(const std::filesystem::path& path, TeamConfigFile& image);
