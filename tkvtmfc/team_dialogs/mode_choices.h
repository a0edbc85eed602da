// The three mode buttons of the Create and Modify dialogs. They choose the failback of a failsafe team, and the
// distribution of any other.
#pragma once

#include "tkvtapi/records.h"

#include <array>

/// A button's label, and what a request carries when that button is chosen.
struct ModeChoice {
    const wchar_t* label;
    FailbackType failback;
    DistributionType distribution;
};

inline constexpr int modeChoiceCount = 3;
using ModeChoices = std::array<ModeChoice, modeChoiceCount>;

inline constexpr ModeChoices failbackChoices = {{
    {L"None", FailbackType::None, DistributionType::AutoSelect},
    {L"Preferred Primary", FailbackType::PreferredPrimary, DistributionType::AutoSelect},
    {L"Auto Select", FailbackType::AutoSelect, DistributionType::AutoSelect},
}};
inline constexpr int noFailbackChoice = 0;
inline constexpr int autoFailbackChoice = 2;

inline constexpr ModeChoices distributionChoices = {{
    {L"Auto Select", FailbackType::None, DistributionType::AutoSelect},
    {L"MAC Address Based", FailbackType::None, DistributionType::MacAddress},
    {L"None", FailbackType::None, DistributionType::None},
}};
inline constexpr int autoDistributionChoice = 0;

constexpr const ModeChoices& modeChoices(TeamType type)
{
    return type == TeamType::Failsafe ? failbackChoices : distributionChoices;
}

constexpr const wchar_t* modeCaption(TeamType type)
{
    if (type == TeamType::Failsafe)
        return L"Failback Type";
    return is8023ad(type) ? L"TX Load Balancing" : L"Distribution Type";
}

/// A switch-independent team has to distribute.
constexpr bool isOffered(TeamType type, const ModeChoice& choice)
{
    return type != TeamType::SwitchIndependent || choice.distribution != DistributionType::None;
}

constexpr int defaultChoice(TeamType type)
{
    return type == TeamType::Failsafe ? autoFailbackChoice : autoDistributionChoice;
}

/// Only the mode that applies to the type is compared: a record holds anything in the other one.
constexpr bool hasMode(const TeamRecord& team, TeamType type, const ModeChoice& choice)
{
    return type == TeamType::Failsafe ? team.failback == choice.failback : team.distribution == choice.distribution;
}

/// The button that stands for the team's present mode.
constexpr int storedChoice(const TeamRecord& team)
{
    for (int choice = 0; choice < modeChoiceCount; ++choice) {
        if (hasMode(team, team.type, modeChoices(team.type)[choice]))
            return choice;
    }
    return defaultChoice(team.type);
}
