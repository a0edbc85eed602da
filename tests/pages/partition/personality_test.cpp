// Changes of personality, from the menu to the card's flash.
#include "tests/pages/partition/partition_test.h"

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

namespace {

class PersonalityChange : public PartitionTest {};

TEST_F(PersonalityChange, EachActionChangesItsPersonalitiesAndNoOtherByte)
{
    using enum Personality;
    // With functions 0 and 2 partitioned by the factory card, these lines bring functions 2 to 7
    // to the partition personality, so each step below has something to undo.
    openPageOn(std::string(factoryCard) + "function 3 personality=partition\nfunction 4 personality=partition\n"
                                          "function 5 personality=partition\nfunction 6 personality=partition\n"
                                          "function 7 personality=partition\n");
    // The steps build on each other. Disabling port 1 from function 1 turns function 3 off and
    // gives 5 and 7 their storage personalities back; only then can the last step convert function
    // 7 to a NIC again.
    const struct {
        uint32_t function;
        const wchar_t* command;
        std::vector<std::pair<uint32_t, Personality>> changes;
    } steps[] = {
        {1, L"Disable Partition", {{3, None}, {5, Iscsi}, {7, Fcoe}}},
        {2, L"Remove Partition", {{2, None}}},
        {4, L"Restore to iSCSI", {{4, Iscsi}}},
        {6, L"Restore to FCoE", {{6, Fcoe}}},
        {7, L"Convert to NIC", {{7, NicPartition}}},
    };
    // The flash is compared with its state at opening, so earlier changes have to be replayed as
    // well. They are applied in order and a later entry wins: function 7 becomes Fcoe in the first
    // step and NicPartition in the last.
    std::vector<std::pair<uint32_t, Personality>> changesSoFar;
    for (const auto& step : steps) {
        SCOPED_TRACE(step.command);
        choose(step.function, step.command);
        confirmChange();
        changesSoFar.insert(changesSoFar.end(), step.changes.begin(), step.changes.end());
        EXPECT_TRUE(flashChanges([&](PartitionSettings& settings) {
            for (const auto& [function, personality] : changesSoFar)
                settings[function].personality = personality;
        }));
    }
}

TEST_F(PersonalityChange, ANinthCardIsManagedLikeTheFirst)
{
    // Nine cards from bus 3 on occupy buses 3 to 11, so the ninth is on bus 11, as the selected
    // port's label shows below.
    constexpr uint32_t ninthBus = firstBus + 8;
    openPageOn("card converged bus=3 count=9\n");
    EXPECT_THAT(partitions().children({unpartitionedRoot}), SizeIs(9));
    choose(1, L"Enable Partition", ninthBus);
    confirmChange();
    // The port has moved to the other root, and the selection must have moved with it.
    EXPECT_EQ(partitions().selection().at(0), partitionedRoot);
    EXPECT_EQ(partitions().selection().at(1), L"Phy. Port 1 (PCI Bus 11 Device 0)");
    // This looks at the first card, so it shows that the write did not land there by mistake.
    EXPECT_TRUE(flashIsUntouched());
}

TEST_F(PersonalityChange, CancellingWritesNothingAndASecondCommandMustWait)
{
    openPageOn();
    choose(0, L"Disable Partition");
    sheet->dialog(L"Reboot required").screenshot(L"reboot-question");
    // The command is posted straight to the page, because the open question keeps the menu out of
    // reach. The handle is captured by value, as the action may outlive this call.
    ui::act(sheet->page().handle(),
            [page = sheet->page().handle()] { PostMessageW(page, WM_COMMAND, ID_CONFIGURE_FUNCTION, 0); });
    EXPECT_EQ(sheet->stateText(), L"Busy processing");

    sheet->answer(IDCANCEL);
    // Shows that the second command was dropped and not queued: it would have opened its own
    // dialog as soon as the question closed.
    EXPECT_FALSE(sheet->hasDialog());
    EXPECT_EQ(sheet->stateText(), L"Ready");
    EXPECT_TRUE(flashIsUntouched());
}

TEST_F(PersonalityChange, SettingsThatCannotBeReadAreNotWritten)
{
    openPageOn();
    // All three functions get the fault, so none can do the read for another.
    for (const uint32_t function : {0, 1, 2})
        lab::failCommand(adapter(function), Command::ReadFlashWord, 100);
    choose(1, L"Enable Partition");
    // The error is the first message to appear. No reboot question may come before it, as without
    // the current settings there is nothing to write.
    EXPECT_EQ(sheet->answer(), deviceError(L"Reading current settings from the device failed"));
    EXPECT_TRUE(flashIsUntouched());
}

TEST_F(PersonalityChange, AFailedWriteIsReportedAndAsksForNoReboot)
{
    openPageOn();
    // Expects the reboot question to be open already. The refresh matters: it makes the page work
    // out its state anew, so a reboot marker stored in spite of the failure would show as pending.
    const auto expectFailure = [&] {
        sheet->answer(IDOK);
        EXPECT_EQ(sheet->answer(), deviceError(L"Failed to apply settings to the device"));
        refresh();
        EXPECT_EQ(sheet->stateText(), L"Ready");
        EXPECT_TRUE(flashIsUntouched());
    };

    lab::setFlashFault(adapter(0), lab::FlashFault::WritesDisabled);
    choose(1, L"Enable Partition");
    expectFailure();

    // The whole card goes while the question is open.
    lab::clearFaults();
    choose(1, L"Enable Partition");
    // The functions vanish after the command is chosen, because the path and the menu need a card
    // that is still listed.
    for (const uint32_t function : {0, 1, 2})
        lab::vanish(adapter(function));
    expectFailure();
    // The refresh inside the check can no longer read the card, so just the two empty roots
    // remain.
    EXPECT_THAT(partitions().outline(), ElementsAre(partitionedRoot, unpartitionedRoot));
    EXPECT_THAT(details(), IsEmpty());
}

TEST_F(PersonalityChange, AnotherFunctionFinishesAWriteThatBreaksOffAfterTheErase)
{
    openPageOn();
    choose(5, L"Convert to NIC");
    // Set while the question is open, so the faults strike the write itself. Function 0 breaks
    // off, function 1 is gone, and function 2 has to finish.
    lab::failCommand(adapter(0), Command::WriteFlashWord, 10);
    lab::vanish(adapter(1));
    confirmChange();
    // One erase belongs to the attempt that broke off and one to the function that started over.
    EXPECT_EQ(lab::flashState(adapter(2)).sectorsErased, 2u);
    EXPECT_TRUE(flashChanges([](PartitionSettings& settings) { settings[5].personality = Personality::NicPartition; }));
}

TEST_F(PersonalityChange, AWriteThatNoFunctionFinishesIsNoSuccess)
{
    openPageOn();
    choose(5, L"Convert to NIC");
    // As above, but no function is left that could finish. The flash is not compared here, since a
    // write that breaks off after the erase does not leave it as it was.
    for (const uint32_t function : {0, 1, 2})
        lab::failCommand(adapter(function), Command::WriteFlashWord, 10);
    sheet->answer(IDOK);
    EXPECT_EQ(sheet->answer(), deviceError(L"Failed to apply settings to the device"));
    EXPECT_EQ(sheet->stateText(), L"Ready");
}

} // namespace
