#include "installer/stringbank/stringbank.h"
#include "lab/loaded_image.h"
#include "tests/installer/fixtures.h"
#include "win32/com_initialization.h"

#include <stdexcept>

using namespace testing;

namespace {

std::string general(const std::string& id, const std::string& inner = "0", const std::string& outer = "0")
{
    return element("general", element("id", id) + element("inner", inner) + element("outer", outer));
}

std::string item(const std::string& generalPart, const std::string& strings = "<string>text</string>")
{
    return element("item", generalPart + element("strings", strings));
}

std::string section(int id, const std::string& items)
{
    return element("section", element("general", element("id", std::to_string(id))) + element("items", items));
}

/// Calls by the slot's number, as a caller does that was built without our header.
template <typename Result, typename... Arguments>
Result callSlot(void* object, size_t slot, Arguments... arguments)
{
    using Function = Result(__thiscall*)(void*, Arguments...);
    return reinterpret_cast<Function>((*static_cast<void***>(object))[slot])(object, std::move(arguments)...);
}

/// This program is linked against stringbank.dll, as the installation is.
struct StringBank : Test {
    static inline std::string hostProgram;

    static DWORD WINAPI getHostProgram(HANDLE, HMODULE, char* path, DWORD size) { return hostProgram.copy(path, size); }

    static DWORD WINAPI throwForHostProgram(HANDLE, HMODULE, char*, DWORD) { throw std::runtime_error("no path"); }

    StringBank() { SetCurrentDirectoryA(TempDir().c_str()); }
    ~StringBank() override
    {
        CleanUpISection(loaded);
        TeardownRepository();
    }

    static void initialise(const std::string& sections, const std::string& errors = {})
    {
        writeTempFile("repository.xml",
                      element("repository", element("sections", sections) + element("error", errors)));
        ASSERT_EQ(InitializeRepository(), 0);
    }

    std::string served(const std::string& text)
    {
        initialise(section(1, item(general("only"), element("string", text))));
        CleanUpISection(loaded);
        ISectionKey* key = nullptr;
        return GetStringByIndex(1, loaded) == 0 && loaded->GetKeyByIndex(0, &key) ? key->GetStrings()->at(0) : "failed";
    }

    std::string servedTo(const std::string& program, const std::string& text)
    {
        hostProgram = program;
        return servedWith(getHostProgram, text);
    }

    std::string servedWith(decltype(getHostProgram)* getModuleFileName, const std::string& text)
    {
        HMODULE library = GetModuleHandleW(L"stringbank.dll");
        auto* real = lab::patchImport(library, "GetModuleFileNameExA", getModuleFileName);
        std::string result = served(text);
        lab::patchImport(library, "GetModuleFileNameExA", real);
        return result;
    }

    ComInitialization com{COINIT_MULTITHREADED};
    ISection* loaded = nullptr;
};

TEST_F(StringBank, IsUnavailableUntilInitialisedAndEmptyWhenTheFileIsBad)
{
    std::string text = "kept";
    const auto expectLookUps = [&](int result) {
        EXPECT_EQ(GetStringByIndex(1, loaded), result);
        EXPECT_EQ(GetErrorStringByCode(1, text), result);
    };
    expectLookUps(2);

    for (const char* content : {"", "<repository><error><code id='1'>cut</code>"}) {
        initialise(section(1, ""));
        writeTempFile("repository.xml", content);
        EXPECT_EQ(InitializeRepository(), 2);
        expectLookUps(4);
    }
    ASSERT_TRUE(DeleteFileA("repository.xml"));
    EXPECT_EQ(InitializeRepository(), 2);
    expectLookUps(4);

    EXPECT_EQ(TeardownRepository(), 0);
    EXPECT_EQ(TeardownRepository(), 0);
    expectLookUps(2);
    EXPECT_EQ(text, "kept");
    EXPECT_EQ(loaded, nullptr);
}

TEST_F(StringBank, ASectionKeepsItsEntriesAfterTheTeardown)
{
    initialise(section(1, "") + section(20, item(general("title", "1st", "2"), "<string>a</string><string>b</string>") +
                                                item(general("body", "yes", "1")) + item(general("body"))));
    ASSERT_EQ(GetStringByIndex(20, loaded), 0);
    TeardownRepository();
    EXPECT_EQ(loaded->GetKeyCount(), 3);

    ISectionKey* key = nullptr;
    ASSERT_TRUE(loaded->GetKeyByIndex(0, &key));
    EXPECT_FALSE(loaded->GetKeyByIndex(-1, &key));
    EXPECT_FALSE(loaded->GetKeyByIndex(3, &key));
    EXPECT_FALSE(loaded->GetKeyById("Body", &key));
    EXPECT_EQ(key->GetId(), "title");
    EXPECT_THAT(*key->GetStrings(), ElementsAre("a", "b"));
    EXPECT_TRUE(key->IsInner());
    EXPECT_FALSE(key->IsOuter());

    ASSERT_TRUE(loaded->GetKeyById("body", &key));
    EXPECT_FALSE(key->IsInner());
    EXPECT_TRUE(key->IsOuter());

    EXPECT_EQ(CleanUpISection(loaded), 0);
    EXPECT_EQ(loaded, nullptr);
    EXPECT_EQ(CleanUpISection(loaded), 0);
}

TEST_F(StringBank, TheOperationsKeepTheirSlots)
{
    initialise(section(1, item(general("first", "0", "1")) + item(general("second", "1", "0"))));
    ASSERT_EQ(GetStringByIndex(1, loaded), 0);
    ISectionKey* first = nullptr;
    ISectionKey* second = nullptr;
    EXPECT_EQ(callSlot<int>(loaded, 0), 2);
    ASSERT_TRUE(callSlot<bool>(loaded, 1, 0, &first));
    ASSERT_TRUE(callSlot<bool>(loaded, 2, std::string("second"), &second));

    EXPECT_EQ(callSlot<std::string>(second, 0), "second");
    EXPECT_THAT(callSlot<std::vector<std::string>*>(first, 1), Pointee(ElementsAre("text")));
    EXPECT_TRUE(callSlot<bool>(first, 2));
    EXPECT_TRUE(callSlot<bool>(second, 3));
}

TEST_F(StringBank, AnExceptionWhileASectionLoadsHandsOutNone)
{
    EXPECT_EQ(servedWith(throwForHostProgram, "text"), "failed");
    EXPECT_EQ(loaded, nullptr);
}

TEST_F(StringBank, HandsOutAnEmptySectionButNoIncompleteOne)
{
    const std::string whole = item(general("whole"));
    initialise(section(1, "") + section(2, whole + whole + item(general("no strings"), "")) +
               section(3, item("<general><id>a</id><outer>1</outer></general>")) +
               section(4, item("<general><id>a</id><inner>1</inner></general>")) +
               section(5, item("<general><inner>1</inner><outer>1</outer></general>") + whole));
    ASSERT_EQ(GetStringByIndex(1, loaded), 0);
    EXPECT_EQ(loaded->GetKeyCount(), 0);

    for (const int id : {2, 3, 4, 5, 6}) {
        ISection* pointer = loaded;
        EXPECT_EQ(GetStringByIndex(id, pointer), 4) << id;
        EXPECT_EQ(pointer, loaded);
    }
}

TEST_F(StringBank, ServesErrorTextsWithTheirTokens)
{
    initialise("", "<code id='7'>a $lt$ b</code><code id='70'>other</code>");
    std::string text;
    EXPECT_EQ(GetErrorStringByCode(70, text), 0);
    EXPECT_EQ(text, "other");
    EXPECT_EQ(GetErrorStringByCode(7, text), 0);
    EXPECT_EQ(GetErrorStringByCode(8, text), 4);
    EXPECT_EQ(text, "a $lt$ b");
}

TEST_F(StringBank, ReplacesMarkupTokensInTheirOrder)
{
    EXPECT_EQ(served("$lt$b$gt$$newline$$br$$quote$$2spaces$|$space$$lt$"), "<b>\n<br />\"&nbsp;&nbsp;|&nbsp;<");
    EXPECT_EQ(served("$$lt$ $gt$lt$ $LT$ $other$"), "$< $gt< $LT$ $other$");
}

TEST_F(StringBank, ReplacesPathTokensByTheHostProgramsFolder)
{
    char program[MAX_PATH];
    GetModuleFileNameA(nullptr, program, MAX_PATH);
    EXPECT_EQ(served("$path$\\installer_tests.exe"), program);

    EXPECT_EQ(servedTo("C:\\Setup\\setup.exe", "$path$ $htmlpath$ $imagepath$ $csspath$ $jspath$"),
              "C:\\Setup C:\\Setup\\html C:\\Setup\\html\\images C:\\Setup\\html\\css C:\\Setup\\html\\js");
    EXPECT_EQ(servedTo("C:\\setup.exe", "$path$ $htmlpath$"), "C: C:\\html");
    EXPECT_EQ(servedTo("C:\\Setup\\\\setup.exe", "$path$ $htmlpath$"), "C:\\Setup C:\\Setup\\html");
    EXPECT_EQ(servedTo("setup.exe", "$lt$$path$"), "<$path$");
    EXPECT_EQ(servedTo("", "$lt$$jspath$"), "<$jspath$");

    char shortForm[MAX_PATH];
    ASSERT_TRUE(GetShortPathNameA("C:\\Program Files\\Common Files", shortForm, MAX_PATH));
    ASSERT_THAT(shortForm, Not(HasSubstr("Program Files")));
    EXPECT_EQ(servedTo(shortForm, "$path$"), "C:\\Program Files");
}

TEST_F(StringBank, AFolderWhoseNameHoldsTokensKeepsItsName)
{
    EXPECT_EQ(servedTo("C:\\$path$$jspath$$lt$\\setup.exe", "$path$|$jspath$"),
              "C:\\$path$$jspath$$lt$|C:\\$path$$jspath$$lt$\\html\\js");
    EXPECT_EQ(servedTo("C:\\a$\\setup.exe", "$path$jspath$"), "C:\\a$jspath$");
}

} // namespace
