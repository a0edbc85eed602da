#include "lab/loaded_image.h"
#include "tests/installer/fixtures.h"

#include <iostream>
#include <sstream>

using namespace testing;

namespace {

std::string osTypes(const std::string& content)
{
    return element("operatingsystem", content);
}

std::string servicePacks(const std::string& content)
{
    return element("servicepack", "<operatingsystem type='4'><all><major>9</major></all></operatingsystem>"
                                  "<operatingsystem type='5'>" +
                                      content + "</operatingsystem>");
}

std::string acceptedOsType()
{
    return osTypes("<all><type>4</type><type>5</type></all>");
}

/// The machine is an "x64" "server" of type 5 with service pack 3.
struct PrereqCheck : Test, Plugin {
    PrereqCheck() : Plugin(L"prereqcheck") {}

    /// The error code, or 0 when the action passes.
    int checkFile(const std::string& content)
    {
        setup.configurationPath = writeTempFile("prerequisites.xml", content);
        const int result = perform();
        EXPECT_THAT(result, AnyOf(0, 3));
        return result == 0 ? 0 : errorCode();
    }

    /// With an operating system that passes.
    int check(const std::string& content = {})
    {
        return checkFile(element("plugin", acceptedOsType() + servicePacks("<all><major>3</major></all>") + content));
    }
};

TEST_F(PrereqCheck, NeedsAFrameworkAndAConfiguration)
{
    EXPECT_EQ(perform(), 3);
    EXPECT_EQ(errorCode(), 1);
    for (const char* content : {"", "<plugin>", "\x01 no markup"})
        EXPECT_EQ(checkFile(content), 1) << content;
    EXPECT_EQ(errorMessage(), "Failed to load XML configuration.");

    EXPECT_EQ(check(), 0);
    EXPECT_EQ(errorCode(), 1);

    for (const auto answer : {InstallHost::Answer::Null, InstallHost::Answer::Failure}) {
        host.frameworkAnswer = answer;
        EXPECT_EQ(check(), 11);
    }
    EXPECT_EQ(errorMessage(), "Unable to get the installation framework interface.");
}

TEST_F(PrereqCheck, OperatingSystemAndServicePack)
{
    const std::map<int, std::string> messages = {
        {5, "Failed to get the acceptable OS types from the XML config."},
        {6, "The operating system does not meet the minimum operating system type.Please consult the users guide for "
            "operating system compatibility."},
        {7, "Unable to get the service pack version."},
        {8, "The operating system service pack version does not meet the minimum requirements.Please consult the "
            "users guide for operating system compatibility."},
    };
    const std::pair<std::string, int> cases[] = {
        {"", 5},
        {osTypes("<x86><type>5</type></x86>"), 5},
        {osTypes("<all><type>05</type></all>"), 6},
        {osTypes("<all><type>5</type></all><x64><type>6</type></x64>"), 6},
        {osTypes("<all><type>6</type></all><x64><type>5</type></x64>"), 7},
        {acceptedOsType() + servicePacks("<x86><major>1</major></x86>"), 7},
        {acceptedOsType() + servicePacks("<all><major>4th</major></all>"), 8},
        {acceptedOsType() + servicePacks("<all><major>1</major></all><x64><major>4</major></x64>"), 8},
        {acceptedOsType() + servicePacks("<all><major>4</major></all><x64><major>2</major></x64>"), 0},
        {acceptedOsType() + servicePacks("<all><major>SP9</major></all>"), 0},
    };
    for (const auto& [content, code] : cases) {
        SCOPED_TRACE(content);
        EXPECT_EQ(checkFile(element("plugin", content)), code);
        if (code != 0) {
            EXPECT_EQ(errorMessage(), messages.at(code));
        }
    }

    setup.osReadable = false;
    EXPECT_EQ(check(), 4);
    EXPECT_EQ(errorMessage(), "Unable to get the local OS type.");
}

TEST_F(PrereqCheck, JavaRuntime)
{
    const auto message = [](const std::string& widths) {
        return "The minimum Java Runtime Environment " + widths +
               " (JRE) required is 1.5.0. Please install the required version and run the installation wizard again.";
    };
    setup.x86JavaVersion = "1.6";
    setup.x64JavaVersion = "1.7";

    setup.keys["jre"] = "yes";
    EXPECT_EQ(check(), 0);
    setup.keys["jre"] = "1";
    EXPECT_EQ(check("<jre><x86>1.6</x86></jre>"), 2);
    EXPECT_EQ(errorMessage(), message("x86"));
    EXPECT_EQ(check("<jre><all>1.9</all><x64>1.6</x64></jre>"), 0);
    EXPECT_EQ(check("<jre><all>1.7</all></jre>"), 3);
    EXPECT_EQ(errorMessage(), message("x86"));

    setup.keys["x64jre"] = "1";
    EXPECT_EQ(check("<jre><all>1.7</all></jre>"), 0);
    EXPECT_EQ(check("<jre><all>1.8</all></jre>"), 3);
    EXPECT_EQ(errorMessage(), message("x86/x64"));
}

TEST_F(PrereqCheck, AnExceptionOfSetuphelpersIsAnUnknownError)
{
    setup.throws = true;
    EXPECT_LT(check(), 0);
    EXPECT_EQ(errorMessage(), "Unknown Error");
}

std::string hotfix(const std::string& guid, const std::string& name, const std::string& more = {})
{
    return element("item", element("guid", guid) + (name.empty() ? "" : element("name", name)) + more);
}

TEST_F(PrereqCheck, Hotfixes)
{
    setup.installed = {{"{IN}", true}, {"{IN64}", false}};
    const std::string forAll = element("all", hotfix("{OUT}", "KB3"));
    const std::string forX64 = element("all", hotfix("{OUT}", "KB2"));
    const std::string forServer = element("server", hotfix("{OUT}", "KB1"));
    const std::pair<std::string, std::string> missingByList[] = {
        {forAll + element("x64", forX64 + forServer), "KB1"},
        {forAll + element("x64", forX64), "KB2"},
        {forAll + element("x86", forX64 + forServer), "KB3"},
        {element("all", hotfix("{IN}", "KB1") + hotfix("{OUT}", "") + hotfix("{IN}", "KB3")), ""},
        {element("all", hotfix("{IN}", "KB1") + hotfix("{OUT}", "KB2", "<url/>")), "KB2"},
        {element("all", hotfix("{IN64}", "KB1", "<forcereg64>yes</forcereg64>")), ""},
        {element("all", hotfix("{IN64}", "KB1", "<forcereg64>0</forcereg64>")), "KB1"},
        // An item without a GUID lends its name to the next one's.
        {element("all", "<item><name>KB1</name></item>" + hotfix("{OUT}", "KB2")), "KB1"},
    };
    for (const auto& [list, missing] : missingByList) {
        SCOPED_TRACE(list);
        EXPECT_EQ(check(element("qfekb", list)), missing.empty() ? 0 : 12);
        if (!missing.empty()) {
            EXPECT_EQ(errorMessage(),
                      "A required QFE, KB, or Hotfix (" + missing + ") is not installed on this system.");
        }
    }

    EXPECT_EQ(check(element("qfekb", element("all", hotfix("{OUT}", "KB9", "<url>kb/9</url>")))), 12);
    EXPECT_EQ(errorMessage(), "A required QFE, KB, or Hotfix (KB9) is not installed on this system. Info: kb/9.");
}

/// one_language.dll has the file version 2.5 and the product version 7.0.
struct RequiredFiles : PrereqCheck {
    RequiredFiles()
    {
        char program[MAX_PATH];
        GetModuleFileNameA(nullptr, program, MAX_PATH);
        const std::string_view path = program;
        setup.pathTokens["$here$"] = path.substr(0, path.rfind('\\'));
    }

    static std::string entries(const std::vector<std::string>& paths, const std::string& version,
                               const std::string& field = "FileVersion")
    {
        std::string list;
        for (const std::string& path : paths)
            list += element("filepath", path);
        return element("filepaths", list) + element("field", field) + element("version", version) +
               "<error>Found '$installed$', need $required$ ($required$).</error>";
    }

    static std::string item(const std::string& content) { return element("item", "<name>tool</name>" + content); }

    /// The message, or nothing when the files pass.
    std::string complaintAbout(const std::string& items)
    {
        const int code = check(element("requiredfiles", element("x64", element("server", items))));
        EXPECT_THAT(code, AnyOf(0, 13));
        return code == 0 ? "" : errorMessage();
    }

    static LANGID WINAPI getGermanLanguageId() { return 0x0407; }

    const std::string oneLanguage = "$here$\\one_language.dll";
};

TEST_F(RequiredFiles, AreComparedByTheFirstPathThatHasTheField)
{
    const std::string twoLanguages = "$here$\\two_languages.dll";
    lab::patchImport(library.get(), "GetUserDefaultLangID", getGermanLanguageId);

    const std::pair<std::string, const char*> cases[] = {
        {item(entries({oneLanguage}, "2.5")) + item(entries({oneLanguage}, "2.4")), ""},
        {item(entries({oneLanguage}, "2.5")) + item(entries({oneLanguage}, "2.6")), "Found '2.5', need 2.6 (2.6)."},
        {item(entries({"C:\\gone.dll", twoLanguages, oneLanguage}, "2")), "Found '1.7', need 2 (2)."},
        {item(entries({twoLanguages, oneLanguage}, "8", "ProductVersion")), "Found '7.0', need 8 (8)."},
        {item(entries({oneLanguage}, "1", std::string(5000, 'F'))), "Found '', need 1 (1)."},
        {item(entries({}, "9")) + item("<filepaths><filepath>C:\\gone.dll</filepath></filepaths>"), ""},
        // Two names are counted, so the entries of the first two items are read.
        {element("item", entries({oneLanguage}, "3")) + item("") + item(""), "Found '2.5', need 3 (3)."},
        {element("item", "") + item("") + item(entries({oneLanguage}, "3")), ""},
    };
    for (const auto& [items, complaint] : cases)
        EXPECT_EQ(complaintAbout(items), complaint) << items;
}

TEST_F(RequiredFiles, AnExceptionWhileTheMessageIsMadeLeavesTheCallersTextAlone)
{
    ASSERT_EQ(complaintAbout(item(entries({oneLanguage}, "3"))), "Found '2.5', need 3 (3).");
    setup.throws = true;
    std::string text = "kept";
    EXPECT_EQ(exports.GetErrorCodeMessage(text), 0);
    EXPECT_EQ(text, "kept");
}

TEST_F(RequiredFiles, TheOverrideLooksIntoThe64BitSystemFolderForThatItemAlone)
{
    const std::string source = setup.pathTokens["$here$"] + "\\one_language.dll";
    ASSERT_TRUE(CopyFileA(source.c_str(), "C:\\windows\\sysnative\\only64.dll", FALSE));
    const std::string only64 = entries({"C:\\windows\\system32\\only64.dll"}, "2.5");

    EXPECT_EQ(complaintAbout(item(only64 + "<override>1</override>")), "");
    EXPECT_EQ(complaintAbout(item(only64 + "<override>1</override>") + item(only64)), "Found '', need 2.5 (2.5).");
}

/// Wine cannot run without its drive C:, so the plug-in's imports pretend, and stand in for the user too.
struct DriveC : PrereqCheck {
    static inline DWORD drives;
    static inline UINT driveType;
    static inline MockFunction<int(HWND, std::string, std::string, UINT)>* messageBox;

    static DWORD WINAPI getLogicalDrives() { return drives; }
    static UINT WINAPI getDriveType(const char* root)
    {
        return root == std::string("C:\\") ? driveType : DRIVE_UNKNOWN;
    }
    static int WINAPI showMessageBox(HWND owner, const char* text, const char* caption, UINT style)
    {
        return messageBox->Call(owner, text, caption, style);
    }

    DriveC()
    {
        drives = ~0b100U;
        driveType = DRIVE_FIXED;
        messageBox = &user;
        lab::patchImport(library.get(), "GetLogicalDrives", getLogicalDrives);
        lab::patchImport(library.get(), "GetDriveTypeA", getDriveType);
        lab::patchImport(library.get(), "MessageBoxA", showMessageBox);
        setup.keys["cdrive"] = "1";
        setup.lists["installitems"] = {"Agent", "Console"};
    }

    int checkOnConsole(std::istream& input, std::ostream& output)
    {
        host.promptOnConsole = true;
        std::streambuf* realInput = std::cin.rdbuf(input.rdbuf());
        std::streambuf* realOutput = std::cout.rdbuf(output.rdbuf());
        const int code = check();
        std::cin.rdbuf(realInput);
        std::cout.rdbuf(realOutput);
        return code;
    }

    StrictMock<MockFunction<int(HWND, std::string, std::string, UINT)>> user;
    const std::string question =
        "There are several installation packages that require the C drive be present. Continuing the installation will "
        "cause the following items to fail during the installation and require that you manually install the "
        "following components:\n\nAgent\nConsole\n\nDo you want to continue?";
};

TEST_F(DriveC, MustBeFixedWhenTheConfigurationAsksForIt)
{
    setup.lists.clear();
    EXPECT_EQ(check(), 10);
    EXPECT_EQ(errorMessage(), "Failed to obtain the installation item that will fail because a C drive is required.");

    host.failWithoutPrompt = true;
    EXPECT_EQ(check(), 9);
    EXPECT_EQ(errorMessage(), "There are several installation packages that require the C drive be present.");

    drives = 0b100;
    EXPECT_EQ(check(), 0);
    driveType = DRIVE_REMOVABLE;
    EXPECT_EQ(check(), 9);
    setup.keys["cdrive"] = "0";
    EXPECT_EQ(check(), 0);
}

TEST_F(DriveC, AsksInAMessageBox)
{
    EXPECT_CALL(user, Call(nullptr, question, "Error", 20)).WillOnce(Return(IDYES)).WillOnce(Return(IDNO));
    EXPECT_EQ(check(), 0);
    EXPECT_EQ(check(), 9);
}

TEST_F(DriveC, AsksOnTheConsoleAndTakesOneLineEachTime)
{
    // The last check finds the input at its end.
    std::istringstream input("y\n\nn\nyes\n" + std::string(63, ' ') + "y\n" + std::string(5000, 'y') + "\nY\n");
    for (const int code : {0, 9, 9, 9, 9, 9, 0, 9}) {
        std::ostringstream output;
        EXPECT_EQ(checkOnConsole(input, output), code);
        EXPECT_EQ(output.str(), "\nC Driver Must Be Present\n" + std::string(75, '*') + "\n" + question + " [yN]: ");
    }
}

TEST_F(DriveC, ComesBetweenJavaAndTheHotfixesAndTheFilesComeLast)
{
    const std::string failing =
        element("qfekb", element("all", hotfix("{OUT}", "KB1"))) +
        element("requiredfiles", element("all", RequiredFiles::item(RequiredFiles::entries({"gone"}, "1"))));
    host.failWithoutPrompt = true;
    setup.keys["jre"] = "1";
    EXPECT_EQ(check(failing), 2);
    setup.keys.erase("jre");
    EXPECT_EQ(check(failing), 9);
    setup.keys.erase("cdrive");
    EXPECT_EQ(check(failing), 12);
    setup.installed = {{"{OUT}", true}};
    EXPECT_EQ(check(failing), 13);
}

} // namespace
