// One story in two runs of this program: restart_test.sh restarts the machine between them.
#include "tests/pages/partition/partition_test.h"

using testing::ElementsAre;
using testing::IsSupersetOf;

namespace {

class BeforeRestart : public PartitionTest {};
class AfterRestart : public PartitionTest {};

// Uses openPage, since openPageOn would replace the hardware and delete the reboot marker, and the
// second run depends on both.
TEST_F(BeforeRestart, ChangesWaitInTheFlash)
{
    openPage();
    choose(2, L"Configure Function");
    const ui::Window dialog = sheet->dialog(L"Configure Function");
    dialog.control(IDC_NEW_MINIMUM).type(L"25");
    dialog.control(IDC_NEW_MAXIMUM).type(L"60");
    dialog.control(IDC_MAKE_PERMANENT).click();
    dialog.control(IDOK).click();
    // Storing the bandwidth for good is enough to make a reboot pending. The refresh then shows
    // that the state is read back and not just remembered by the page.
    EXPECT_EQ(sheet->stateText(), L"Reboot Pending");
    refresh();
    EXPECT_EQ(sheet->stateText(), L"Reboot Pending");

    choose(1, L"Enable Partition");
    confirmChange();
    // Covers both changes in one comparison, and has to come before the page is opened again,
    // because that takes a new copy of the flash.
    EXPECT_TRUE(flashChanges([](PartitionSettings& settings) {
        settings[2].minBandwidth = 25;
        settings[2].maxBandwidth = 60;
        settings[3].personality = Personality::NicPartition;
    }));

    openPage();
    EXPECT_EQ(sheet->stateText(), L"Reboot Pending");
    // Function 3 is a partition in the flash, but its device does not exist until the restart, so
    // it has a general name. Calling labelOf(3) here would fail the test.
    EXPECT_THAT(partitions().children({partitionedRoot, L"Phy. Port 1*"}),
                ElementsAre(labelOf(1), L"Function 3 : Ethernet Controller", labelOf(5), labelOf(7)));
    partitions().select(pathOf(3));
    EXPECT_THAT(details(), ElementsAre(L"Function Info", L"  Location : PCI Bus 3 Device 0", L"  Function Id : 3"));
    sheet->window().screenshot(L"reboot-pending");
}

// Passes only after the first run and a restart. Function 3 now has a device and thus a real
// label, and the stored bandwidth of function 2 has become the live one.
TEST_F(AfterRestart, TheCardRunsAsItsFlashSaysAndTheNoticeIsGone)
{
    openPage();
    EXPECT_EQ(sheet->stateText(), L"Ready");
    EXPECT_THAT(partitions().children({partitionedRoot, L"Phy. Port 1*"}),
                ElementsAre(labelOf(1), labelOf(3), labelOf(5), labelOf(7)));
    partitions().select(pathOf(3));
    EXPECT_THAT(details(), IsSupersetOf({L"  Function Type : NIC", L"  Port Number : 1"}));
    partitions().select(pathOf(2));
    EXPECT_THAT(details(), IsSupersetOf({L"  Min Bandwidth : 25 %", L"  Max Bandwidth : 60 %"}));
}

} // namespace
