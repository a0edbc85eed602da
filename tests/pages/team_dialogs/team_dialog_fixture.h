#pragma once

#include "common/team_status.h"
#include "lab/netcfg/call_probe.h"
#include "tests/pages/harness/page_test.h"
#include "tkvtmfc/team_dialogs/resource.h"

/// The Team Management page, with short ways to its commands and to what the driver makes of them.
class TeamDialogTest : public PageTest {
protected:
    static ui::Path teamItem(const std::wstring& team) { return {L"Teams", team}; }
    static ui::Path memberItem(const std::wstring& team, const lab::PciDevice& member);
    static ui::Path vlanItem(const std::wstring& team, const std::wstring& vlan);
    static ui::Path freeItem(const lab::PciDevice& adapter);

    void command(const ui::Path& item, const std::wstring& label) const { teamsTree().openMenu(item).choose(label); }
    /// Opens the Create Team dialog, and checks the adapters.
    ui::Window openCreate(const std::vector<lab::PciDevice>& members = {}) const;
    /// The ids of the controls that the Tab key visits, starting from the one with the focus.
    static std::vector<int> tabOrder(const ui::Window& dialog);

    static TeamRecord makeTeamWithPrimary(const std::wstring& name, const std::vector<lab::PciDevice>& members,
                                          FailbackType failback, uint32_t delay = 0);
    static void addVlan(const TeamRecord& team, const std::wstring& name, uint32_t vlanId);

    /// The driver's own account of the team that is stored under this name.
    static TeamInfoReply inDriver(const std::wstring& team);
    /// Sends a frame down a virtual adapter of a one-member team. Answers the VLAN id that it has on the cable.
    static uint32_t vlanIdOnCable(const std::wstring& team, const std::wstring& vlan);
    static bool isBound(const lab::PciDevice& adapter);
    static std::wstring addressText(const lab::PciDevice& adapter);

    const ui::Message rebootWarning{
        L"Another application is using the teamed adapter. System reboot is required to complete the operation.\n",
        MB_ICONEXCLAMATION};
    const ui::Message delayRefusal{L"Please enter failback delay in range (0 to 299)."};

    const std::vector<lab::PciDevice> converged = lab::adaptersOf(lab::CardKind::Converged);
    const lab::PciDevice partition = converged.at(0);
    const lab::PciDevice cna = converged.at(1);
    const lab::PciDevice siblingPartition = converged.at(2);
    const lab::PciDevice older = lab::adaptersOf(lab::CardKind::Older).at(0);
    const lab::PciDevice foreign = lab::adaptersOf(lab::CardKind::Foreign).at(0);
    lab::CallProbe probe;
};
