// What the partition page shows, of ordinary and of odd hardware.
#include "tests/pages/partition/partition_test.h"

#include "tkvtmfc/frame/device_images.h"
#include "tkvtmfc/frame/resource.h"

#include <setupapi.h>

#include <bit>

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

class PartitionPage : public PartitionTest {
protected:
    // Lists the enabled items only. The menu is dismissed afterwards, as it would otherwise stay
    // open and get in the way of the next step.
    ui::Texts offeredFor(const ui::Path& path) const
    {
        const ui::Menu menu = partitions().openMenu(path);
        ui::Texts offered = menu.enabledItems();
        menu.dismiss();
        return offered;
    }

    // Functions 0 and 1 are the first ones of ports 0 and 1, so the port number serves as a
    // function number. Dropping the last part of that path leaves the port's node.
    ui::Texts functionsOfPort(uint32_t port) const
    {
        ui::Path path = pathOf(port);
        path.pop_back();
        return partitions().children(path);
    }
};

TEST_F(PartitionPage, IsAddedForThePrivilegedFunctionOfAPartitionableCardOnly)
{
    // Each extra card lacks something the page needs: one is a plain card, one has the feature
    // mask 0xC, and one has driver 4.6.0. None of them may appear in the tree.
    openPageOn(std::string(factoryCard) + "card plain bus=4\n"
                                          "card converged bus=5 features=0xC\n"
                                          "card converged bus=6 driver=4.6.0\n");
    EXPECT_THAT(sheet->pageTitles(), ElementsAre(L"General", L"Team Management", partitionPageTitle));
    EXPECT_THAT(partitions().children({partitionedRoot}), ElementsAre(L"Phy. Port 0 (PCI Bus 3 Device 0)"));

    // On the good card, function 2 is tried because it is not the privileged one. The other three
    // are the first functions of the cards that do not qualify.
    for (const GUID& other : {adapter(2), adapter(0, 4), adapter(0, 5), adapter(0, 6)})
        EXPECT_THAT(openSheet(other).pageTitles(), ElementsAre(L"General", L"Team Management"));
}

TEST_F(PartitionPage, ShowsPortsFunctionsAndTheSelectedFunctionsDetails)
{
    openPageOn();
    // The outline indents by two spaces for each level, so a function below its port has four.
    // Function 3 is missing from the list because it is turned off.
    const auto node = [](uint32_t function) { return L"    " + labelOf(function); };
    EXPECT_THAT(partitions().outline(),
                ElementsAre(partitionedRoot, L"  Phy. Port 0 (PCI Bus 3 Device 0)", node(0), node(2), node(4), node(6),
                            unpartitionedRoot, L"  Phy. Port 1 (PCI Bus 3 Device 0)", node(1), node(5), node(7)));
    EXPECT_EQ(sheet->stateText(), L"Ready");
    EXPECT_TRUE(sheet->page().control(IDC_HOW_TO).text().starts_with(L"NIC Partitioning Help"));

    partitions().select(pathOf(2));
    EXPECT_THAT(details(), ElementsAre(L"Function Info", L"  Location : PCI Bus 3 Device 0", L"  Function Id : 2",
                                       L"  Function Type : NIC", L"  Port Number : 0", L"  Min Bandwidth : 10 %",
                                       L"  Max Bandwidth : 100 %", L"  MAC Address : 02-7e-2d-00-03-02"));
    sheet->window().screenshot(L"partition-management");

    // A storage function has no bandwidth lines, unlike the network function above.
    partitions().select(pathOf(7));
    EXPECT_THAT(details(),
                ElementsAre(L"Function Info", L"  Location : PCI Bus 3 Device 0", L"  Function Id : 7",
                            L"  Function Type : FCoE", L"  Port Number : 1", L"  MAC Address : 02-7e-2d-00-03-07"));

    // A card that does not answer leaves the last details standing; a folder has none.
    for (const uint32_t function : {0, 1, 2})
        lab::failCommand(adapter(function), Command::PciFunctions);
    // The query for function 4 fails, so the details of function 7, selected before it, must still
    // be there.
    partitions().select(pathOf(4));
    EXPECT_THAT(details(), Contains(L"  Function Id : 7"));
    partitions().select({partitionedRoot, L"Phy. Port*"});
    EXPECT_THAT(details(), IsEmpty());
}

TEST_F(PartitionPage, TheMenuOffersWhatSuitsTheNode)
{
    openPageOn();
    EXPECT_THAT(offeredFor({partitionedRoot}), ElementsAre(L"Refresh"));
    EXPECT_THAT(offeredFor({partitionedRoot, L"Phy. Port*"}), ElementsAre(L"Refresh"));
    EXPECT_THAT(offeredFor(pathOf(1)), ElementsAre(L"Enable Partition", L"Refresh"));
    // Function 4 is a storage function, so it can be converted but has no bandwidth to configure.
    EXPECT_THAT(offeredFor(pathOf(4)), ElementsAre(L"eSwitch Statistics", L"Convert to NIC", L"Refresh"));

    // The context-menu key has no position of its own, so the node has to be selected first. The
    // menu that it opens is then picked up from the tree.
    partitions().select(pathOf(0));
    partitions().pressRealKey(VK_APPS);
    const ui::Menu fromKeyboard(partitions());
    sheet->window().screenshot(L"partition-menu");
    EXPECT_THAT(fromKeyboard.enabledItems(),
                ElementsAre(L"Configure Function", L"eSwitch Statistics", L"Disable Partition", L"Refresh"));
}

TEST_F(PartitionPage, FollowsCablesAndDisabledAdaptersByItself)
{
    // Has to be on before the page opens. The test then waits for both subscriptions, since an
    // event sent earlier would reach nobody.
    lab::setWmiAvailable(true);
    openPageOn();
    ASSERT_TRUE(ui::eventually([] { return lab::wmiSubscriptions() == 2; }));
    const ui::Path partition = pathOf(2);
    partitions().select(partition);
    EXPECT_EQ(partitions().image(partition), DeviceImage::Connected);
    EXPECT_EQ(partitions().image(pathOf(4)), DeviceImage::Storage);

    lab::pullCable(adapter(2));
    EXPECT_TRUE(ui::eventually([&] { return partitions().image(partition) == DeviceImage::Unplugged; }));
    lab::disableAdapter(adapter(2));
    EXPECT_TRUE(ui::eventually([&] { return partitions().image(partition) == DeviceImage::Disabled; }));
    // The tree has been updated twice without a command from the user, and the selection must have
    // survived.
    EXPECT_EQ(partitions().selection().back(), labelOf(2));
    // A disabled function can no longer be configured, but its partition can still be removed and
    // its switch still has statistics.
    EXPECT_THAT(offeredFor(partition), ElementsAre(L"eSwitch Statistics", L"Remove Partition", L"Refresh"));
}

TEST_F(PartitionPage, DevicesThatFitNoSlotAreLeftOut)
{
    // Functions 2 and 4 report the function numbers 9 and -1, and function 6 has another device
    // id. Their slots stay in the tree, because the settings still list them, but get general
    // names in place of a device's.
    openPageOn(std::string(factoryCard) + R"(function 2 location="PCI bus 3, device 0, function 9"
                                             function 4 location="PCI bus 3, device 0, function -1"
                                             function 6 id="pci\ven_7e2d&dev_8022")");
    EXPECT_THAT(functionsOfPort(0),
                ElementsAre(labelOf(0), L"Function 2 : Ethernet Controller", L"Function 4 : Network Controller",
                            L"Function 6 : Fibre Channel Controller"));
    // 9 and -1 are both odd, so port 1 is checked too: neither device may turn up there.
    EXPECT_THAT(functionsOfPort(1), ElementsAre(labelOf(1), labelOf(5), labelOf(7)));
    EXPECT_EQ(partitions().image(pathOf(2)), DeviceImage::NotInstalled);
}

TEST_F(PartitionPage, ACardThatCannotBeReadIsLeftOut)
{
    // The second card has its functions 0, 1 and 2 disabled, which leaves none to read its
    // settings, so just the card on bus 3 is listed.
    openPageOn(std::string(factoryCard) + "card converged bus=4\n"
                                          "function 0 disabled=1\nfunction 1 disabled=1\nfunction 2 disabled=1\n");
    EXPECT_THAT(partitions().children({partitionedRoot}), SizeIs(1));

    // Function 0 is gone and function 1 refuses, so the first card stays listed only if function 2
    // is asked as well.
    lab::vanish(adapter(0));
    lab::failCommand(adapter(1), Command::ReadFlashWord);
    refresh();
    EXPECT_THAT(partitions().children({partitionedRoot}), SizeIs(1));

    // With function 2 refusing too, the settings cannot be read and the card disappears.
    lab::failCommand(adapter(2), Command::ReadFlashWord, 100);
    refresh();
    EXPECT_THAT(partitions().outline(), ElementsAre(partitionedRoot, unpartitionedRoot));
}

// Erased settings hold numbers far outside any valid range, and nothing may be looked up with
// them. No personality command is offered, and the statistics must still open for port 1, to which
// function 7 belongs.
TEST_F(PartitionPage, ErasedSettingsOfferNothingThatReachesOutsideTheCard)
{
    openPageOn();
    const std::vector<uint8_t> erased(sizeof(PartitionSettings), lab::erasedByte);
    lab::writeFlash(adapter(0), lab::FlashAddress::PartitionSettings, erased);
    refresh();
    EXPECT_THAT(offeredFor(pathOf(7)), ElementsAre(L"eSwitch Statistics", L"Refresh"));
    choose(7, L"eSwitch Statistics");
    EXPECT_EQ(sheet->dialog(L"Statistics").control(IDC_GROUP_STATISTICS).text(), L"eSwitch 1 Statistics");
}

constexpr uint64_t millisecondsPerDay = 86'400'000;

// Takes the place of GetTickCount64 in the library. Fifty days is just past the 49.7 days, or 2^32
// milliseconds, at which a 32-bit tick count starts again from 0.
ULONGLONG WINAPI fiftyDays()
{
    return 50 * millisecondsPerDay;
}

TEST_F(PartitionPage, TheRebootNoticeOutlastsTheWrapOfTheTickCount)
{
    openPageOn();
    auto* const uptime = library.patchImport("GetTickCount64", fiftyDays);
    // Stores a marker as if the change had been made that many days ago, then lets the page judge
    // it. FILETIME counts units of 100 nanoseconds, so dividing by 10,000 gives milliseconds, the
    // unit of the days that are subtracted.
    const auto stateAfterChange = [&](uint64_t daysAgo) {
        FILETIME now{};
        GetSystemTimeAsFileTime(&now);
        const uint64_t changed = std::bit_cast<uint64_t>(now) / 10'000 - daysAgo * millisecondsPerDay;
        RegSetKeyValueW(HKEY_LOCAL_MACHINE, adapterServiceKey, rebootMarker, REG_QWORD, &changed, sizeof changed);
        refresh();
        return sheet->stateText();
    };
    // The machine started 50 days ago, so a change 49 days old came after that and still waits.
    // With a wrapped count the start would seem to be a few hours ago, and the notice would be
    // gone. A change 51 days old is older than the start and has taken effect.
    EXPECT_EQ(stateAfterChange(49), L"Reboot Pending");
    EXPECT_EQ(stateAfterChange(51), L"Ready");
    library.patchImport("GetTickCount64", uptime);
}

// Fails the way the real function does: with INVALID_HANDLE_VALUE, not null, and with an error
// code for the caller to pick up.
HDEVINFO WINAPI failToListDevices(const GUID*, const wchar_t*, HWND, DWORD)
{
    SetLastError(ERROR_OUTOFMEMORY);
    return INVALID_HANDLE_VALUE;
}

TEST_F(PartitionPage, NodesThatAFailedRefreshLeftBehindOfferNoCommand)
{
    openPageOn();
    const ui::Texts before = partitions().outline();
    auto* const listDevices = library.patchImport("SetupDiGetClassDevsW", failToListDevices);
    refresh();
    // The import is put back before the menu opens, so the missing commands are the result of the
    // failed refresh alone. The nodes are still displayed, but there is no card data behind them
    // to act on.
    library.patchImport("SetupDiGetClassDevsW", listDevices);
    EXPECT_EQ(partitions().outline(), before);
    EXPECT_THAT(offeredFor(pathOf(0)), ElementsAre(L"Refresh"));
}

} // namespace
