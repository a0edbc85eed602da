#pragma once

#include "lab/machine/control.h"
#include "tests/pages/harness/sheet.h"
#include "tkvtapi/tkvtapi.h"
#include "win32/com_initialization.h"

#include <gmock/gmock.h>

#include <memory>

/// A machine without teams, and the shipped library loaded. WMI is off, so that no page refreshes behind a test's
/// back. The test's own thread may use the teaming API.
class PageTest : public testing::Test {
protected:
    PageTest();

    /// Opens the sheet anew, on its first page after "General".
    ui::Sheet& openSheet(const GUID& adapter = lab::privilegedAdapter());

    // The Team Management page
    ui::Tree teamsTree() const;
    ui::Tree dataTree() const;

    /// Makes a team through the API. `adjust` may change the request first.
    static TeamRecord makeTeam(const std::wstring& name, TeamType type, const std::vector<lab::PciDevice>& members,
                               const std::function<void(CreateTeamRequest&)>& adjust = {});
    /// The team as it is stored now; fails when there is none.
    static TeamRecord storedTeam(const std::wstring& name);
    static std::unique_ptr<TeamsList> storedTeams();

    ComInitialization com{COINIT_MULTITHREADED};
    const std::vector<lab::PciDevice> plain = lab::adaptersOf(lab::CardKind::Plain);
    lab::CoInstaller library;
    std::optional<ui::Sheet> sheet;
};
