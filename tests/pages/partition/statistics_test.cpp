// The eSwitch statistics dialog.
#include "tests/pages/partition/partition_test.h"

#include "tkvtmfc/frame/resource.h"
#include "win32/handle.h"

#include <algorithm>

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

class SwitchStatistics : public PartitionTest {
protected:
    ui::Window dialog() const { return sheet->dialog(L"Statistics"); }
    ui::List list() const { return dialog().control<ui::List>(IDC_LIST); }

    // Column 0 holds the counter names and the functions follow from 1. The cells come in row
    // order, top to bottom.
    ui::Texts column(size_t index) const
    {
        ui::Texts cells;
        for (const ui::Texts& row : list().rows())
            cells.push_back(row[index]);
        return cells;
    }

    // The numbers arrive from the dialog's poll thread some time after it opens, so the list is
    // read afresh at each try.
    bool eventuallyShows(size_t index, const std::wstring& cell) const
    {
        return ui::eventually([&] { return std::ranges::count(column(index), cell) != 0; });
    }

    /// Gives each counter the base plus the number of its row.
    static void numberCounters(uint32_t function, uint64_t base)
    {
        // The offsets follow the rows of the list, not the fields of the structure: the three
        // kinds of frames come before the bytes. So `bytes` gets first + 4 although it is the
        // second field.
        const auto fromRow = [](uint64_t first) {
            return PortCounters{.frames = first,
                                .bytes = first + 4,
                                .reserved = {},
                                .unicastFrames = first + 1,
                                .multicastFrames = first + 2,
                                .broadcastFrames = first + 3,
                                .unicastBytes = first + 5,
                                .multicastBytes = first + 6,
                                .broadcastBytes = first + 7};
        };
        // Sent counters fill rows 0 to 9 and received ones rows 10 to 19, and the two switch
        // counters lead each half. With base 700, the sent switch counters are 700 and 701, the
        // sent port counters 702 to 709, and the received ones start at 710.
        SwitchCounterBlock throughSwitch{};
        throughSwitch.sentLocal = base;
        throughSwitch.sentTotal = base + 1;
        throughSwitch.receivedLocal = base + 10;
        throughSwitch.receivedTotal = base + 11;
        // Turned off before the numbers are set, so that exact values can be expected.
        lab::setTrickle(false);
        lab::setCounters(adapter(function), fromRow(base + 2), fromRow(base + 12), throughSwitch);
    }
};

/// Gives the user another thousands separator while it lives.
class ThousandsSeparator {
public:
    // The old separator has to be read before it is overwritten. SetLocaleInfoW changes the user's
    // own setting and not just this process, so the destructor must put it back, even when an
    // assertion ends the test early.
    explicit ThousandsSeparator(const wchar_t* separator)
    {
        GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, m_previous, std::size(m_previous));
        SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator);
    }
    ~ThousandsSeparator() { SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, m_previous); }

private:
    // Windows allows this setting at most four characters, including the terminating null.
    wchar_t m_previous[4]{};
};

TEST_F(SwitchStatistics, EveryCounterStandsInItsRowAndItsFunctionsColumn)
{
    const ThousandsSeparator separator(L"'");
    openPageOn(std::string(factoryCard) + "function 7 personality=partition\n");
    numberCounters(1, 1'234'510);
    // Needs the full unsigned 64 bits. The last row adds 19 and ends in 529, still below the limit
    // that ends in 615.
    numberCounters(7, 18'446'744'073'709'551'510u);
    // Opened from a storage function, the dialog still shows the whole switch of port 1.
    choose(5, L"eSwitch Statistics");
    EXPECT_EQ(dialog().control(IDC_GROUP_STATISTICS).text(), L"eSwitch 1 Statistics");
    EXPECT_THAT(list().headings(), ElementsAre(L"", L"Port 1", L"Port 3", L"Port 5", L"Port 7"));
    ASSERT_TRUE(eventuallyShows(4, L"18'446'744'073'709'551'510"));
    dialog().screenshot(L"statistics-wide");

    std::vector<ui::Texts> expected;
    for (const std::wstring direction : {L"TX ", L"RX "}) {
        for (const wchar_t* name :
             {L"eSwitch Local Frames", L"eSwitch Total Frames", L"Total Frames", L"Ucast Frames", L"Mcast Frames",
              L"Bcast Frames", L"Bytes", L"Ucast Bytes", L"Mcast Bytes", L"Bcast Bytes"}) {
            // Both bases end in 510, so the number of rows built so far gives the last digits of
            // both columns: 510 in the first row, 529 in the twentieth. The two middle columns
            // stay blank.
            const std::wstring lastDigits = std::to_wstring(510 + expected.size());
            expected.push_back(
                {direction + name, L"1'234'" + lastDigits, L"", L"", L"18'446'744'073'709'551'" + lastDigits});
        }
    }
    EXPECT_EQ(list().rows(), expected);
}

TEST_F(SwitchStatistics, CountersMoveAndAFunctionThatVanishesKeepsItsLastValues)
{
    const ThousandsSeparator separator(L",");
    openPageOn();
    // Five billion does not fit in 32 bits, so a counter cut short would show.
    numberCounters(0, 5'000'000'000);
    numberCounters(2, 700);
    choose(0, L"eSwitch Statistics");
    ASSERT_TRUE(eventuallyShows(2, L"700"));
    dialog().screenshot(L"statistics");
    const ui::Texts lastSeen = column(1);
    EXPECT_EQ(lastSeen.front(), L"5,000,000,000");

    // Two new values are awaited after the function has gone. Seeing the second shows that polling
    // went on past a round without function 0, which must neither stop the others nor clear its
    // own column.
    lab::vanish(adapter(0));
    numberCounters(2, 800);
    ASSERT_TRUE(eventuallyShows(2, L"800"));
    numberCounters(2, 900);
    ASSERT_TRUE(eventuallyShows(2, L"900"));
    EXPECT_EQ(column(1), lastSeen);
    EXPECT_THAT(column(3), Each(IsEmpty()));
}

/// Keeps hold of the last thread that the library starts while this lives.
class StartedThreads {
public:
    // Reroutes the library's import of CreateThread to `record` and keeps the earlier function,
    // which `record` needs to start the thread for real.
    explicit StartedThreads(const lab::CoInstaller& library) : m_library(library)
    {
        createThread = library.patchImport("CreateThread", record);
    }
    // The import is restored first, so no later thread is recorded. The handle is static and would
    // outlive this object if it were not released here.
    ~StartedThreads()
    {
        m_library.patchImport("CreateThread", createThread);
        last.reset();
    }

    static inline Handle last;

private:
    // Takes a handle of its own, because the library may close the one it gets back, and waiting
    // on a closed handle proves nothing. The right to synchronize is enough for a wait.
    static HANDLE WINAPI record(SECURITY_ATTRIBUTES* security, SIZE_T stack, LPTHREAD_START_ROUTINE start,
                                void* argument, DWORD flags, DWORD* id)
    {
        HANDLE thread = createThread(security, stack, start, argument, flags, id);
        DuplicateHandle(GetCurrentProcess(), thread, GetCurrentProcess(), last.put(), SYNCHRONIZE, FALSE, 0);
        return thread;
    }

    // Static because a Windows callback has no object to work on. For the same reason no two of
    // these objects may live at once.
    static inline decltype(&CreateThread) createThread = nullptr;
    const lab::CoInstaller& m_library;
};

TEST_F(SwitchStatistics, ThePollThreadHasEndedWhenTheDialogCloses)
{
    openPageOn();
    const StartedThreads threads(library);
    // A wait of zero milliseconds returns at once: a time-out means that the thread is still
    // running, as a thread's handle is signalled when it ends.
    const auto pollThreadRuns = [] { return WaitForSingleObject(StartedThreads::last.get(), 0) == WAIT_TIMEOUT; };
    const std::function<void()> waysToClose[] = {
        [&] { dialog().control(IDOK).click(); },
        [&] { dialog().control(IDCANCEL).click(); },
        [&] { dialog().pressKey(VK_ESCAPE); },
    };
    for (const auto& close : waysToClose) {
        choose(0, L"eSwitch Statistics");
        EXPECT_TRUE(pollThreadRuns());
        close();
        EXPECT_FALSE(sheet->hasDialog());
        // Checked without any waiting, so the dialog must have waited for its thread before it
        // closed. The check before closing shows that there was a running thread to end.
        EXPECT_FALSE(pollThreadRuns());
    }
}

} // namespace
