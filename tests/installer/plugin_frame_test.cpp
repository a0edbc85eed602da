#include "lab/loaded_image.h"
#include "tests/installer/fixtures.h"

#include <objbase.h>

#include <optional>

namespace {

TEST(PluginFrame, EveryPluginStartsAtSuccess)
{
    for (const wchar_t* name : {L"prereqcheck", L"itemverify", L"itemskip"}) {
        const Plugin plugin(name);
        EXPECT_EQ(plugin.exports.GetPluginVersion(), "1.0.0.0");
        EXPECT_EQ(plugin.errorCode(), 0);
        EXPECT_EQ(plugin.errorMessage(), "Success");
    }
}

TEST(PluginFrame, WithoutAHostTableTheFirstHostCallFails)
{
    const struct {
        const wchar_t* name;
        int result;
        int error;
    } plugins[] = {{L"prereqcheck", 3, 11}, {L"itemverify", 7, 7}, {L"itemskip", 4, 0}};

    for (const auto& [name, result, error] : plugins) {
        const Plugin plugin(name);
        EXPECT_EQ(plugin.exports.Detach(nullptr), 0);
        EXPECT_EQ(plugin.exports.Detach(nullptr), 0);
        EXPECT_EQ(plugin.perform(), result);
        EXPECT_EQ(plugin.errorCode(), error);
        EXPECT_EQ(plugin.attach(nullptr), 0);
        EXPECT_EQ(plugin.perform(), result);
    }
}

TEST(PluginFrame, ASecondAttachReplacesTheTable)
{
    const Plugin plugin(L"itemverify");
    FRAMEWORK_FUNC second = InstallHost::table();
    second.GetFrameworkInterface = [](IFramework**) { return 1; };
    EXPECT_EQ(plugin.attach(&second), 0);
    EXPECT_EQ(plugin.perform(), 7);
}

TEST(PluginFrame, AnExceptionInsideAnActionIsAFailureWithAnUnknownError)
{
    const Plugin plugin(L"itemverify");
    plugin.setup.throws = true;
    EXPECT_EQ(plugin.perform(), 3);
    EXPECT_EQ(plugin.errorMessage(), "Unknown Installation Package Error");
}

std::optional<DWORD> apartment;

HRESULT WINAPI recordApartment(void*, DWORD model)
{
    apartment = model;
    return RPC_E_CHANGED_MODE;
}

TEST(ItemSkip, SkipsWhateverThePathAndEntersTheMultithreadedApartment)
{
    const Plugin plugin(L"itemskip");
    lab::patchImport(plugin.library.get(), "CoInitializeEx", recordApartment);
    EXPECT_EQ(plugin.perform(), 4);
    EXPECT_EQ(apartment, COINIT_MULTITHREADED);
    EXPECT_EQ(plugin.errorCode(), 0);
}

} // namespace
