#include "lab/loaded_image.h"
#include "tests/installer/fixtures.h"

#include <cxxabi.h>

#include <memory>
#include <regex>

using namespace testing;

namespace {

std::string undecorated(const char* name)
{
    const std::unique_ptr<char, decltype(&std::free)> text(abi::__cxa_demangle(name, nullptr, nullptr, nullptr),
                                                           std::free);
    static const std::regex stringType("std::__cxx11::basic_string<char, .*std::allocator<char> >");
    return std::regex_replace(text ? text.get() : name, stringType, "string");
}

/// From ordinal 1 on; an export without a name is an empty text.
std::vector<std::string> exportsOf(const std::wstring& name)
{
    const Library library = loadShipped(name);
    HMODULE module = library.get();
    const auto* table = lab::imageDirectory<IMAGE_EXPORT_DIRECTORY>(module, IMAGE_DIRECTORY_ENTRY_EXPORT);
    EXPECT_EQ(table->Base, 1U);

    std::vector<std::string> exports(table->NumberOfFunctions);
    for (DWORD i = 0; i < table->NumberOfNames; ++i) {
        const WORD position = lab::inImage<WORD>(module, table->AddressOfNameOrdinals)[i];
        exports.at(position) +=
            undecorated(lab::inImage<char>(module, lab::inImage<DWORD>(module, table->AddressOfNames)[i]));
    }
    return exports;
}

void* byOrdinal(const Library& library, WORD ordinal)
{
    return library.find<void>(MAKEINTRESOURCEA(ordinal));
}

TEST(Exports, EveryPluginHasTheSameSevenAndItsInterfaceListsThem)
{
    for (const wchar_t* name : {L"prereqcheck", L"itemverify", L"itemskip"}) {
        SCOPED_TRACE(PrintToString(name));
        EXPECT_THAT(exportsOf(name),
                    ElementsAre("Attach(FRAMEWORK_FUNC*, int&, int&, void*)", "Detach(void*)", "GetErrorCode(int&)",
                                "GetErrorCodeMessage(string&)", "GetPluginVersion[abi:cxx11]()",
                                "PerformPluginAction(string, void*)", "g_interface"));

        const Library library = loadShipped(name);
        void* const* entry = static_cast<void**>(byOrdinal(library, 7));
        for (const WORD ordinal : {5, 1, 6, 2, 3, 4})
            EXPECT_EQ(*entry++, byOrdinal(library, ordinal));
    }
}

TEST(Exports, VarnReturnCodesHasPlainNames)
{
    EXPECT_THAT(exportsOf(L"VarnReturnCodes"),
                ElementsAre("CustomErrorCode", "CustomErrorCodeFatalError", "CustomErrorCodeTranslate"));
    const Library library = loadShipped(L"VarnReturnCodes");
    EXPECT_EQ(byOrdinal(library, 2), byOrdinal(library, 3));
}

TEST(Exports, StringbankHasItsFunctionsAndTwoClasses)
{
    EXPECT_THAT(exportsOf(L"stringbank"), UnorderedElementsAreArray({
                                              "InitializeRepository()",
                                              "TeardownRepository()",
                                              "GetStringByIndex(int, ISection*&)",
                                              "CleanUpISection(ISection*&)",
                                              "GetErrorStringByCode(int, string&)",
                                              "SetStringRepositoryLoggingLevel(int)",
                                              "ISection::ISection()",
                                              "ISection::ISection(ISection const&)",
                                              "ISection::operator=(ISection const&)",
                                              "vtable for ISection",
                                              "ISectionKey::ISectionKey()",
                                              "ISectionKey::ISectionKey(ISectionKey const&)",
                                              "ISectionKey::operator=(ISectionKey const&)",
                                              "vtable for ISectionKey",
                                          }));
}

TEST(Exports, DiagnosticsHasOne)
{
    EXPECT_THAT(exportsOf(L"Diagnostics"), ElementsAre("PopUpShowSanDialog(bool)"));
}

} // namespace
