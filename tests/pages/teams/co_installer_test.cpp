#include "lab/netcfg/call_probe.h"
#include "tests/pages/harness/page_test.h"
#include "win32/file_version.h"

#include <filesystem>
#include <fstream>

using namespace testing;
namespace fs = std::filesystem;

namespace {

class CoInstaller : public PageTest {
protected:
    /// How many pages the library adds to those that other installers have listed.
    size_t pagesAddedTo(size_t listed)
    {
        PROPSHEETPAGEW other{};
        other.dwSize = sizeof other;
        std::vector<HPROPSHEETPAGE> before(listed);
        std::ranges::generate(before, [&] { return CreatePropertySheetPageW(&other); });

        const std::vector<HPROPSHEETPAGE> after = library.addPages(device, before);
        EXPECT_THAT(after, IsSupersetOf(before));
        std::ranges::for_each(after, DestroyPropertySheetPage);
        return after.size() - listed;
    }

    lab::Device device{lab::privilegedAdapter()};
};

TEST_F(CoInstaller, OnlyThePrivilegedFunctionGetsThePartitionPage)
{
    EXPECT_THAT(openSheet().pageTitles(), ElementsAre(L"General", L"Team Management", L"NIC Partition Management"));
    for (const GUID& adapter : {lab::adaptersOf(lab::CardKind::Converged).back().guid, plain[0].guid,
                                lab::adaptersOf(lab::CardKind::Foreign)[0].guid})
        EXPECT_THAT(openSheet(adapter).pageTitles(), ElementsAre(L"General", L"Team Management"));
}

TEST_F(CoInstaller, AFunctionWhoseDriverKeyDoesNotOpenGetsOnlyTheTeamPage)
{
    decltype(SetupDiOpenDevRegKey)* const open = library.patchImport(
        "SetupDiOpenDevRegKey", +[](HDEVINFO, SP_DEVINFO_DATA*, DWORD, DWORD, DWORD, REGSAM) -> HKEY {
            SetLastError(ERROR_KEY_DOES_NOT_EXIST);
            return static_cast<HKEY>(INVALID_HANDLE_VALUE);
        });
    ASSERT_TRUE(open);
    EXPECT_EQ(pagesAddedTo(0), 1);
    library.patchImport("SetupDiOpenDevRegKey", open);
    EXPECT_EQ(pagesAddedTo(0), 2);
}

TEST_F(CoInstaller, WithoutTheTeamingProtocolThereIsNoTeamPage)
{
    lab::CallProbe probe;
    probe.answer("FindComponent", S_FALSE);
    EXPECT_THAT(openSheet().pageTitles(), ElementsAre(L"General", L"NIC Partition Management"));
}

TEST_F(CoInstaller, PagesAreAddedOnlyWhileTheListHasRoom)
{
    EXPECT_EQ(pagesAddedTo(18), 2);
    EXPECT_EQ(pagesAddedTo(19), 1);
    EXPECT_EQ(pagesAddedTo(20), 0);
}

TEST_F(CoInstaller, OnePageThatCannotBeMadeTakesTheOtherWithIt)
{
    static decltype(CreatePropertySheetPageW)* create = nullptr;
    static int calls = 0;
    create = library.patchImport(
        "CreatePropertySheetPageW",
        +[](const PROPSHEETPAGEW* page) -> HPROPSHEETPAGE { return ++calls % 2 == 0 ? nullptr : create(page); });
    EXPECT_EQ(pagesAddedTo(1), 0);
    library.patchImport("CreatePropertySheetPageW", create);
}

TEST_F(CoInstaller, NeverFailsAnInstallation)
{
    EXPECT_EQ(library.call(DIF_INSTALLDEVICE, &device), NO_ERROR);
    EXPECT_EQ(library.call(DIF_ADDPROPERTYPAGE_ADVANCED, &device), NO_ERROR);
    EXPECT_EQ(library.call(DIF_ADDPROPERTYPAGE_ADVANCED, nullptr), NO_ERROR);
    EXPECT_EQ(library.finishInstall(device, std::nullopt), NO_ERROR);
    EXPECT_EQ(library.finishInstall(device, L"C:\\missing.inf"), NO_ERROR);
}

TEST_F(CoInstaller, CopiesTheConfigurationToolUnlessItsVersionIsInstalled)
{
    const std::wstring inf = lab::writeDriverPackage(L"C:\\driver package");
    const uintmax_t packagedSize = fs::file_size(L"C:\\driver package\\tkniccfg.exe");
    const fs::path installed = L"C:\\windows\\system32\\tkniccfg.exe";
    const auto sizeAfterInstalling = [&] {
        library.finishInstall(device, inf);
        return fs::file_size(installed);
    };

    fs::remove(installed);
    EXPECT_EQ(sizeAfterInstalling(), packagedSize);

    std::ofstream(installed, std::ios::app) << '!';
    EXPECT_EQ(sizeAfterInstalling(), packagedSize + 1) << "the same version stays";

    std::ofstream(installed) << "has no version";
    EXPECT_EQ(sizeAfterInstalling(), packagedSize);

    ASSERT_TRUE(CopyFileW(L"C:\\windows\\system32\\version.dll", installed.c_str(), FALSE));
    ASSERT_GT(readFileVersion(installed), readFileVersion(L"C:\\driver package\\tkniccfg.exe"));
    EXPECT_EQ(sizeAfterInstalling(), packagedSize) << "a newer version gives way too";
}

TEST_F(CoInstaller, CarriesTheProductsVersion)
{
    EXPECT_EQ(readFileVersion(L"rvCoTeam.dll"), (FileVersion{4, 2, 15, 0}));
}

} // namespace
