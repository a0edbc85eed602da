// What Windows asks of the driver's file before it runs any of it.
#include "tests/machine/driver_image.h"
#include "win32/unique_resource.h"

#include <gmock/gmock.h>

#include <imagehlp.h>

namespace {

using namespace testing;

class DriverImage : public Test {
protected:
    void SetUp() override { ASSERT_TRUE(image); }

    std::wstring eventText(DWORD id) const
    {
        wchar_t text[1024];
        wchar_t name[] = L"Tarvik Zorv";
        wchar_t* inserts[] = {nullptr, name};
        return {text, FormatMessageW(FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_ARGUMENT_ARRAY, image.get(), id, 0,
                                     text, std::size(text), reinterpret_cast<va_list*>(inserts))};
    }

    const UniqueResource<HMODULE, FreeLibrary> image{
        LoadLibraryExW(shippedDriverPath().c_str(), nullptr, DONT_RESOLVE_DLL_REFERENCES)};
};

TEST_F(DriverImage, IsARelocatableNativeImageWithATrueChecksum)
{
    const auto& header = headerOf(image.get());
    EXPECT_EQ(header.Subsystem, IMAGE_SUBSYSTEM_NATIVE);
    EXPECT_NE(header.AddressOfEntryPoint, 0u);
    EXPECT_NE(header.DataDirectory[IMAGE_DIRECTORY_ENTRY_BASERELOC].Size, 0u);
    EXPECT_EQ(header.DataDirectory[IMAGE_DIRECTORY_ENTRY_TLS].Size, 0u);

    DWORD stored = 0;
    DWORD computed = 0;
    ASSERT_EQ(MapFileAndCheckSumW(shippedDriverPath().data(), &stored, &computed), DWORD{CHECKSUM_SUCCESS});
    EXPECT_EQ(stored, computed);
}

TEST_F(DriverImage, ImportsOnlyFromNdisTheKernelAndTheHal)
{
    const DWORD directory = headerOf(image.get()).DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    std::vector<std::string> libraries;
    for (auto* entry = inImage<IMAGE_IMPORT_DESCRIPTOR>(image.get(), directory); entry->Name != 0; ++entry)
        libraries.emplace_back(inImage<char>(image.get(), entry->Name));

    EXPECT_THAT(libraries, Contains(StrCaseEq("ndis.sys")));
    EXPECT_THAT(libraries, Each(AnyOf(StrCaseEq("ndis.sys"), StrCaseEq("ntoskrnl.exe"), StrCaseEq("hal.dll"))));
}

TEST_F(DriverImage, EventViewerFindsATextForEveryEvent)
{
    for (const DWORD id :
         {0xC0011000, 0xC0011005, 0xC0011008,  0x80011009, 0xC001100D, 0x8001100E, 0x4001100Fu, 0x80011010,
          0x80011011, 0x80011013, 0x40011014u, 0xC0011015, 0x80011016, 0xC0011017, 0xC0011019,  0xC001101A,
          0xC001101B, 0xC001101D, 0xC001101E,  0xC001101F, 0xC0011020, 0x80011021})
        EXPECT_THAT(eventText(id), StartsWith(L"DEVICE: Tarvik Zorv\r\n")) << std::hex << id;
    EXPECT_THAT(eventText(0x80011022), HasSubstr(L"The teamed adapter (Tarvik Zorv)"));
}

} // namespace
