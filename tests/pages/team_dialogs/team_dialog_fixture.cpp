#include "tests/pages/team_dialogs/team_dialog_fixture.h"

#include "tkvtapi/device.h"
#include "tkvtapi/mac_text.h"
#include "tkvtapi/record_lists.h"

ui::Path TeamDialogTest::memberItem(const std::wstring& team, const lab::PciDevice& member)
{
    return {L"Teams", team, L"Physical Adapters", member.name};
}

ui::Path TeamDialogTest::vlanItem(const std::wstring& team, const std::wstring& vlan)
{
    return {L"Teams", team, L"Virtual Adapters", vlan};
}

ui::Path TeamDialogTest::freeItem(const lab::PciDevice& adapter)
{
    return {adapter.kind == lab::CardKind::Foreign ? L"Other Vendor Adapters" : L"Tarvik Adapters", adapter.name};
}

ui::Window TeamDialogTest::openCreate(const std::vector<lab::PciDevice>& members) const
{
    command({L"Teams"}, L"Create Team");
    const ui::Window dialog = sheet->dialog(L"Create Team");
    for (const lab::PciDevice& member : members)
        dialog.control<ui::List>(IDC_LIST).setChecked(member.name, true);
    return dialog;
}

std::vector<int> TeamDialogTest::tabOrder(const ui::Window& dialog)
{
    const auto focusedId = [&] {
        HWND focus = GetFocus();
        return GetDlgCtrlID(GetParent(focus) == dialog.handle() ? focus : GetParent(focus));
    };
    std::vector<int> ids;
    for (int id = ui::read(dialog.handle(), focusedId); std::ranges::count(ids, id) == 0;
         id = ui::read(dialog.handle(), focusedId)) {
        ids.push_back(id);
        dialog.pressKey(VK_TAB);
    }
    return ids;
}

TeamRecord TeamDialogTest::makeTeamWithPrimary(const std::wstring& name, const std::vector<lab::PciDevice>& members,
                                               FailbackType failback, uint32_t delay)
{
    return makeTeam(name, TeamType::Failsafe, members, [&](CreateTeamRequest& request) {
        request.primary = members.front().guid;
        request.failback = failback;
        request.failbackDelay = delay;
    });
}

void TeamDialogTest::addVlan(const TeamRecord& team, const std::wstring& name, uint32_t vlanId)
{
    if (tkvt_add_vlan(&team.guid, 0, vlanId, name.c_str(), 0) != tkvt_result_t::Success)
        ui::fail(L"cannot add " + name);
}

TeamInfoReply TeamDialogTest::inDriver(const std::wstring& team)
{
    Device device;
    CommandRecord<TeamInfoReply> record{};
    if (tkvt_open_device(storedTeam(team).virtuals.items[0].guid, device) != 0 ||
        sendCommand(device.get(), Command::TeamInfo, record) != 0)
        ui::fail(L"the driver does not run " + team);
    return record.payload;
}

uint32_t TeamDialogTest::vlanIdOnCable(const std::wstring& team, const std::wstring& vlan)
{
    const TeamRecord stored = storedTeam(team);
    const auto* found = findRecord(stored.virtuals, [&](const VirtualRecord& record) { return record.name == vlan; });
    if (!found)
        ui::fail(L"there is no VLAN " + vlan);

    const GUID& member = stored.members.items[0].guid;
    const uint32_t before = lab::frameCounts(member).sent;
    const bool sent = ui::eventually([&] {
        lab::sendFrames(found->guid, 1);
        return lab::frameCounts(member).sent > before;
    });
    if (!sent)
        ui::fail(vlan + L" sends nothing");
    return lab::frameCounts(member).lastVlanId;
}

bool TeamDialogTest::isBound(const lab::PciDevice& adapter)
{
    return std::ranges::any_of(lab::pciDevices(),
                               [&](const lab::PciDevice& now) { return now.guid == adapter.guid && now.bound; });
}

std::wstring TeamDialogTest::addressText(const lab::PciDevice& adapter)
{
    return macToText(adapter.permanentAddress, L"-");
}
