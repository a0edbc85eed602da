// The Configure Function dialog.
#include "tests/pages/partition/partition_test.h"

using testing::IsSupersetOf;
using testing::Pair;

namespace {

/// Functions 0 and 2 share port 0, each with a minimum of 10 % and a maximum of 100 %.
class ConfigureFunction : public PartitionTest {
protected:
    // A new card for each test puts the live shares and the flash back to their starting values,
    // so the tests can run in any order.
    void SetUp() override { openPageOn(); }

    ui::Window dialog() const { return sheet->dialog(L"Configure Function"); }

    // Return submits the dialog, so a caller that wants the permanent option must tick it first.
    // Accepted input closes the dialog. Refused input leaves it open behind a message that the
    // caller has to answer.
    void enter(const std::wstring& minimum, const std::wstring& maximum) const
    {
        dialog().control(IDC_NEW_MINIMUM).type(minimum);
        dialog().control(IDC_NEW_MAXIMUM).type(maximum);
        dialog().pressKey(VK_RETURN);
    }

    std::pair<std::wstring, std::wstring> input() const
    {
        return {dialog().control(IDC_NEW_MINIMUM).text(), dialog().control(IDC_NEW_MAXIMUM).text()};
    }

    // Asks the card through the library instead of reading the page, so a value that is merely
    // displayed cannot satisfy a test. The query goes through function 1, which is on the other
    // port, and the result is indexed by function number. If the query fails, the expectation is
    // recorded and the zeroed configuration yields 0 and 0.
    static std::pair<uint32_t, uint32_t> liveBandwidth(uint32_t function)
    {
        tkvt_pci_cfg_t config{};
        const GUID card = adapter(1);
        EXPECT_EQ(tkvt_query_pci_config(&card, &config), tkvt_result_t::Success);
        return {config.functions[function].minBandwidth, config.functions[function].maxBandwidth};
    }
};

TEST_F(ConfigureFunction, AppliesAtOnceAndLeavesTheFlashAlone)
{
    choose(2, L"Configure Function");
    enter(L"90", L"95");
    // 90 is the largest minimum that fits beside function 0, whose 10 brings the sum to exactly
    // 100. Function 0 must keep its own values.
    EXPECT_THAT(liveBandwidth(2), Pair(90, 95));
    EXPECT_THAT(liveBandwidth(0), Pair(10, 100));
    EXPECT_THAT(details(), IsSupersetOf({L"  Min Bandwidth : 90 %", L"  Max Bandwidth : 95 %"}));
    EXPECT_EQ(sheet->stateText(), L"Ready");
    EXPECT_TRUE(flashIsUntouched());

    // Opening the dialog a second time shows that its current values follow the change just made.
    choose(2, L"Configure Function");
    dialog().screenshot(L"configure-function");
    EXPECT_EQ(dialog().control(IDC_CURRENT_MINIMUM).text(), L"90 %");
    EXPECT_EQ(dialog().control(IDC_CURRENT_MAXIMUM).text(), L"95 %");
    dialog().pressKey(VK_ESCAPE);
    EXPECT_FALSE(sheet->hasDialog());
}

TEST_F(ConfigureFunction, EachRefusalShowsItsTextAndKeepsTheInput)
{
    // The last row breaks the sum rule by one: 91 plus the 10 of function 0 is 101. The other rows
    // break a rule that needs no knowledge of the other function.
    const struct {
        const wchar_t* minimum;
        const wchar_t* maximum;
        const wchar_t* text;
        int focused;
    } refusals[] = {
        {L"", L"50", L"Min. bandwidth field is empty", IDC_NEW_MINIMUM},
        {L"20", L"", L"Max. bandwidth field is empty", IDC_NEW_MAXIMUM},
        {L"40", L"30", L"Max. bandwidth cannot be less than min. bw", IDC_NEW_MAXIMUM},
        {L"0", L"0", L"Bandwidth must be at least 1 %", IDC_NEW_MINIMUM},
        {L"50", L"101", L"Max. bandwidth cannot be more than 100 %", IDC_NEW_MAXIMUM},
        {L"91", L"100", L"Total minimum bandwidth of all NPAR exceeds 100%", IDC_NEW_MINIMUM},
    };
    // One dialog serves the whole table, because a refusal must leave it open for the next
    // attempt.
    choose(2, L"Configure Function");
    for (const auto& refusal : refusals) {
        SCOPED_TRACE(refusal.text);
        enter(refusal.minimum, refusal.maximum);
        EXPECT_EQ(sheet->answer(), (ui::Message{refusal.text, MB_ICONHAND, L"Incorrect input"}));
        EXPECT_THAT(input(), Pair(refusal.minimum, refusal.maximum));
        EXPECT_TRUE(dialog().control(refusal.focused).hasFocus());
    }
    // After six refusals the card still has the values it started with.
    EXPECT_THAT(liveBandwidth(2), Pair(10, 100));
}

TEST_F(ConfigureFunction, AnAdapterThatRefusesIsReportedAndNothingIsStored)
{
    choose(2, L"Configure Function");
    dialog().control(IDC_MAKE_PERMANENT).click();
    // Set once the dialog is open, so that the query at opening has succeeded and the apply step
    // fails. The next test sets the same fault before opening and gets the query error instead.
    lab::failCommand(adapter(2), Command::PartitionBandwidth);
    enter(L"20", L"60");
    EXPECT_EQ(sheet->answer(), deviceError(L"Failed to apply settings to the device"));
    EXPECT_THAT(input(), Pair(L"20", L"60"));
    EXPECT_TRUE(flashIsUntouched());
}

TEST_F(ConfigureFunction, NothingIsAppliedUntilTheOtherSharesAreKnown)
{
    lab::failCommand(adapter(2), Command::PartitionBandwidth);
    choose(2, L"Configure Function");
    // 95 plus the 10 of function 0 is 105, which the sum rule refuses. As the other shares cannot
    // be queried yet, the device error has to come first.
    enter(L"95", L"100");
    EXPECT_EQ(sheet->answer(), deviceError(L"Failed to query current settings from the device"));

    lab::clearFaults();
    // The same input is submitted again without retyping. The sum rule now answers, so pressing OK
    // repeats the query that failed earlier.
    dialog().control(IDOK).click();
    EXPECT_EQ(sheet->answer().text, L"Total minimum bandwidth of all NPAR exceeds 100%");
}

TEST_F(ConfigureFunction, AFlashFailureIsReportedAndTheLiveBandwidthStays)
{
    // Needs the dialog to be open. The live change comes before the flash write and is not taken
    // back, so the dialog closes although an error is shown. The two calls use different minimums,
    // 20 and 30, so the second cannot pass on the value that the first left behind.
    const auto expectFailure = [&](uint32_t minimum, const wchar_t* text) {
        dialog().control(IDC_MAKE_PERMANENT).click();
        enter(std::to_wstring(minimum), L"60");
        EXPECT_EQ(sheet->answer(), deviceError(text));
        EXPECT_FALSE(sheet->hasDialog());
        EXPECT_EQ(sheet->stateText(), L"Ready");
        EXPECT_THAT(liveBandwidth(2), Pair(minimum, 60));
        EXPECT_TRUE(flashIsUntouched());
    };

    choose(2, L"Configure Function");
    lab::setFlashFault(adapter(0), lab::FlashFault::WritesDisabled);
    expectFailure(20, L"Failed to apply settings to the device");

    lab::clearFaults();
    choose(2, L"Configure Function");
    // The fault goes to all three functions, since another function of the card may take over
    // flash work when one fails.
    for (const uint32_t function : {0, 1, 2})
        lab::failCommand(adapter(function), Command::ReadFlashWord);
    expectFailure(30, L"Failed to query current settings from the device");
}

} // namespace
