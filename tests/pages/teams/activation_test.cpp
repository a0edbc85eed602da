#include "tests/pages/harness/page_test.h"
#include "tkvtmfc/frame/resource.h"
#include "tkvtmfc/teams/resource.h"

using namespace testing;

namespace {

/// Replaces one import of the library while it lives.
template <typename Function>
class Patch {
public:
    Patch(const lab::CoInstaller& library, const char* name, Function* replacement)
        : m_library(library), m_name(name), m_original(library.patchImport(name, replacement))
    {
    }
    ~Patch() { m_library.patchImport(m_name, m_original); }

private:
    const lab::CoInstaller& m_library;
    const char* m_name;
    Function* m_original;
};

VS_FIXEDFILEINFO notifyObjectVersion;

BOOL WINAPI queryNotifyObjectVersion(const void*, const wchar_t*, void** value, UINT* size)
{
    *value = &notifyObjectVersion;
    *size = sizeof notifyObjectVersion;
    return TRUE;
}

/// The message that stands in place of the page's controls; empty when the page works.
std::wstring failureOn(const ui::Sheet& sheet)
{
    const ui::Window failure = sheet.page().control(IDC_ACTIVATION_FAILURE);
    for (const int id :
         {IDC_TREE_TEAMS, IDC_TREE_TEAM_DATA, IDC_HOW_TO, IDC_GROUP_TEAMS, IDC_GROUP_TEAM_DATA, IDC_GROUP_HOW_TO})
        EXPECT_NE(sheet.page().control(id).isVisible(), failure.isVisible()) << id;
    EXPECT_TRUE(sheet.window().isEnabled());
    return failure.isVisible() ? failure.text() : L"";
}

using Activation = PageTest;

TEST_F(Activation, ShowsTheTreesAndTheRenderedHowTo)
{
    EXPECT_EQ(failureOn(openSheet()), L"");
    EXPECT_THAT(teamsTree().selection(), ElementsAre(L"Teams"));
    EXPECT_THAT(dataTree().outline(), IsEmpty());
    EXPECT_THAT(sheet->page().control(IDC_HOW_TO).text(),
                AllOf(StartsWith(L"Network Topology"), HasSubstr(L"before restoring from the file")));
    EXPECT_EQ(sheet->statusText(), L"Done");
    EXPECT_EQ(sheet->stateText(), L"Ready");
    sheet->window().screenshot(L"no-teams");
}

TEST_F(Activation, TabGoesThroughThePageInReadingOrderAndEnterClosesTheSheet)
{
    openSheet();
    teamsTree().focus();
    for (const int next : {IDC_TREE_TEAM_DATA, IDC_HOW_TO}) {
        sheet->window().pressKey(VK_TAB);
        EXPECT_TRUE(sheet->page().control(next).hasFocus()) << next;
    }
    sheet->window().pressKey(VK_TAB);
    EXPECT_TRUE(sheet->window().control(IDOK).hasFocus());

    teamsTree().focus();
    sheet->window().pressKey(VK_RETURN);
    EXPECT_FALSE(sheet->window().isOpen());
    EXPECT_EQ(failureOn(openSheet()), L"") << "the closed page no longer counts as running";

    sheet->page().control(IDC_HOW_TO).focus();
    sheet->window().pressKey(VK_ESCAPE);
    EXPECT_FALSE(sheet->window().isOpen());
}

TEST_F(Activation, RefusesANotifyObjectOfAnotherMajorOrMinorVersion)
{
    const Patch patch(library, "VerQueryValueW", queryNotifyObjectVersion);
    const auto failureWith = [&](WORD major, WORD minor, WORD build) {
        notifyObjectVersion.dwFileVersionMS = MAKELONG(minor, major);
        notifyObjectVersion.dwFileVersionLS = MAKELONG(7, build);
        return failureOn(openSheet());
    };
    EXPECT_EQ(failureWith(4, 3, 15), L"Notify Object version (4.3.15) is not compatible with \nthe application "
                                     L"version (4.2.15). Please reinstall TZORV.");
    sheet->window().screenshot(L"version-mismatch");
    EXPECT_THAT(failureWith(5, 2, 15), HasSubstr(L"(5.2.15) is not compatible"));
    EXPECT_EQ(failureWith(4, 2, 99), L"");
}

TEST_F(Activation, OnlyWarnsOfAVersionThatCannotBeRead)
{
    const Patch patch(
        library, "GetFileVersionInfoSizeW", +[](const wchar_t*, DWORD*) -> DWORD { return 0; });
    EXPECT_EQ(openSheet().answer(), (ui::Message{L"Failed to get notify object version.", MB_ICONINFORMATION}));
    EXPECT_EQ(failureOn(*sheet), L"");
    EXPECT_THAT(teamsTree().children(), SizeIs(3));
}

TEST_F(Activation, ASecondPageWaitsUntilTheFirstIsLeft)
{
    openSheet();
    const ui::Sheet second(library, plain[0].guid);
    EXPECT_EQ(failureOn(second), L"Another instance of 'Team Management' is already running. \n");

    sheet->showPage(L"General");
    second.showPage(L"General");
    second.showPage(L"Team Management");
    EXPECT_EQ(failureOn(second), L"");
    EXPECT_THAT(second.page().control<ui::Tree>(IDC_TREE_TEAMS).children(), SizeIs(3));
}

TEST_F(Activation, FailsWithoutAStatusBarAndLeavesRoomForAnotherPage)
{
    openSheet().showPage(L"General");
    std::optional<ui::Sheet> starved;
    {
        const Patch patch(
            library, "CreateEventW",
            +[](SECURITY_ATTRIBUTES*, BOOL, BOOL, const wchar_t*) -> HANDLE { return nullptr; });
        starved.emplace(library);
    }
    EXPECT_EQ(failureOn(*starved), L"System has limited memory resources. \n");
    sheet->showPage(L"Team Management");
    EXPECT_EQ(failureOn(*sheet), L"");

    sheet.reset();
    starved->showPage(L"General");
    starved->showPage(L"Team Management");
    EXPECT_EQ(failureOn(*starved), L"") << "the next activation does without the progress";
    EXPECT_THAT(starved->page().control<ui::Tree>(IDC_TREE_TEAMS).children(), SizeIs(3));
}

std::wstring shownHelpFile;

HWND WINAPI showHelp(HWND, const wchar_t* file, UINT, DWORD_PTR)
{
    shownHelpFile = file;
    return nullptr;
}

FARPROC WINAPI findExport(HMODULE library, const char* name)
{
    if (std::string_view(name) == "HtmlHelpW")
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(showHelp));
    return GetProcAddress(library, name);
}

TEST_F(Activation, F1OpensTheHelpFile)
{
    openSheet();
    const Patch patch(library, "GetProcAddress", findExport);
    teamsTree().focus();
    sheet->window().pressRealKey(VK_F1);
    EXPECT_EQ(shownHelpFile, L"\\windows\\system32\\RvTeamingUiCHM.chm");
}

} // namespace
