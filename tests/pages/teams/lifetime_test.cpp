// What the pages leave behind when their sheet closes: nothing.

#include "tests/pages/harness/page_test.h"
#include "win32/handle.h"

#include <tlhelp32.h>
#include <wbemidl.h>

using namespace testing;

namespace {

/// Wine keeps no count of a process's objects, so the values of its handles, which it gives out lowest first, are
/// tried.
template <typename IsHandle>
int countHandles(UINT_PTR step, IsHandle isHandle)
{
    constexpr UINT_PTR farAboveAnyInUse = 0x2000;
    int count = 0;
    for (UINT_PTR value = step; value < farAboveAnyInUse; value += step)
        count += isHandle(reinterpret_cast<HANDLE>(value)) ? 1 : 0;
    return count;
}

int kernelHandles()
{
    DWORD flags = 0;
    return countHandles(4, [&](HANDLE handle) { return GetHandleInformation(handle, &flags); });
}

int gdiObjects()
{
    return countHandles(1, GetObjectType);
}

int threads()
{
    const Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
    THREADENTRY32 thread{};
    thread.dwSize = sizeof thread;
    int count = 0;
    for (bool more = Thread32First(snapshot.get(), &thread); more; more = Thread32Next(snapshot.get(), &thread))
        count += thread.th32OwnerProcessID == GetCurrentProcessId() ? 1 : 0;
    return count;
}

using Lifetime = PageTest;

TEST_F(Lifetime, OpeningAndClosingTheSheetLeaksNothing)
{
    makeTeam(L"Uplink", TeamType::Failsafe, {plain[0], plain[1]});
    lab::setWmiAvailable(true);
    const auto visitBothPages = [&] {
        openSheet();
        teamsTree().select({L"Teams", L"Uplink", L"Physical Adapters", plain[0].name});
        teamsTree().openMenu({L"Teams", L"Uplink"}).choose(L"Refresh");
        sheet->showPage(L"NIC Partition Management");
        EXPECT_TRUE(ui::eventually([] { return lab::wmiSubscriptions() == 2; }));
        const std::array inUse{threads(), kernelHandles(), gdiObjects()};
        sheet.reset();
        EXPECT_TRUE(ui::eventually([] { return lab::wmiSubscriptions() == 0; }));
        return inUse;
    };

    // The first visits fill the system's own caches.
    visitBothPages();
    const auto [threadsInUse, handlesInUse, gdiObjectsInUse] = visitBothPages();
    const std::array before{threads(), kernelHandles(), gdiObjects()};
    ASSERT_THAT(before, ElementsAre(Lt(threadsInUse), Lt(handlesInUse), Lt(gdiObjectsInUse)));

    // A leak grows with every visit, unlike a handle that the system opens once, at a time of its own choosing.
    // The WMI threads let go of theirs a little after the sheet has closed.
    constexpr int visits = 4;
    for (int visit = 0; visit < visits; ++visit)
        visitBothPages();
    EXPECT_TRUE(ui::eventually([&] { return threads() <= before[0]; }));
    EXPECT_TRUE(ui::eventually([&] { return kernelHandles() < before[1] + visits; }));
    EXPECT_LE(gdiObjects(), before[2]);
}

TEST(StuckWmi, NeitherHoldsTheSheetOpenNorLosesItsLibrary)
{
    static std::atomic<bool> stuck;
    static std::atomic<bool> freed;
    static decltype(CoCreateInstance)* create = nullptr;
    stuck = freed = false;
    {
        const lab::CoInstaller library;
        create = library.patchImport(
            "CoCreateInstance", +[](REFCLSID classId, IUnknown* outer, DWORD context, REFIID id, void** object) {
                if (classId == CLSID_WbemLocator) {
                    stuck = true;
                    freed.wait(false);
                }
                return create(classId, outer, context, id, object);
            });
        lab::setWmiAvailable(true);
        const ui::Sheet sheet(library);
        EXPECT_TRUE(ui::eventually([] { return stuck.load(); }));
    }

    EXPECT_TRUE(GetModuleHandleW(L"rvCoTeam.dll"));
    freed = true;
    freed.notify_all();
    EXPECT_TRUE(ui::eventually([] { return !GetModuleHandleW(L"rvCoTeam.dll"); }));
    EXPECT_EQ(lab::wmiSubscriptions(), 0);
}

} // namespace
