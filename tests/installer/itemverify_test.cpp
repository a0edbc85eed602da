#include "tests/installer/fixtures.h"

using namespace testing;

namespace {

using Keys = std::map<std::string, std::string>;

constexpr int verifiedState = 5;
constexpr int failedState = 6;

struct ItemVerify : Test, Plugin {
    ItemVerify() : Plugin(L"itemverify")
    {
        setup.registryVersions = {{{"{A}", true}, "2.0"},
                                  {{"InstallShield_{A}", true}, "0.1"},
                                  {{"InstallShield_{SHIELD}", true}, "2.0"},
                                  {{"{SHIELD}", false}, "0.1"},
                                  {{"InstallShield_{X64}", false}, "2.0"}};
        setup.installed = {{"{A}", true}, {"InstallShield_{SHIELD}", true}, {"{X64}", false}};
        setup.driverVersions = {{"nic", "2.0"}, {"pci\\b", "2.0"}};
        setup.fileVersions = {{"new.exe", "2.0"}, {"old.exe", "1.0"}};
        setup.serviceFiles = {{"agent", "new.exe"}, {"stale", "old.exe"}, {"hollow", "gone.exe"}};
        configure({});
    }

    /// Version 2.0 of a registered product that is installed, but for the given keys.
    void configure(Keys keys, int state = 4)
    {
        keys.insert({{"name", "Tool"}, {"version", "2.0"}, {"guid", "{A}"}, {"type", "1"}});
        setup.keys = std::move(keys);
        host.currentItem.state = state;
        host.log.clear();
    }

    void expectFailure(int result, int code, const char* message)
    {
        EXPECT_EQ(perform(), result);
        EXPECT_EQ(errorCode(), code);
        EXPECT_EQ(errorMessage(), message);
        EXPECT_EQ(host.currentItem.state, 4);
    }

    void expectOutcome(const std::string& loggedVersion, int state)
    {
        EXPECT_EQ(perform(), 0);
        EXPECT_THAT(host.log, ElementsAre(Pair(4, "Install Item: Tool, Version After: " + loggedVersion + "\n")));
        EXPECT_EQ(host.currentItem.state, state);
    }
};

TEST_F(ItemVerify, ReportsTheFirstMissingValue)
{
    setup.keys.erase("type");
    expectFailure(3, 4, "Failed to get install item type");
    setup.keys.erase("guid");
    expectFailure(3, 1, "Failed to get install item guid");
    setup.keys.erase("version");
    expectFailure(3, 3, "Failed to get install item version");
    setup.keys.erase("name");
    expectFailure(3, 2, "Failed to get install item name");

    configure({});
    expectOutcome("2.0", verifiedState);
    EXPECT_EQ(errorCode(), 2);
}

TEST_F(ItemVerify, ReportsTheFirstHostCallThatFails)
{
    for (const auto answer : {InstallHost::Answer::Null, InstallHost::Answer::Failure}) {
        host.itemAnswer = answer;
        expectFailure(7, 6, "Failed to get current install item");
    }
    host.stateReadable = false;
    expectFailure(7, 5, "Failed to get current install state");
    host.frameworkAnswer = InstallHost::Answer::Failure;
    expectFailure(7, 7, "Failed to get install framework interface");
}

TEST_F(ItemVerify, VerifiesWithoutALogWhenTheFrameworkIsNull)
{
    host.frameworkAnswer = InstallHost::Answer::Null;
    EXPECT_EQ(perform(), 0);
    EXPECT_EQ(host.currentItem.state, verifiedState);
}

TEST_F(ItemVerify, OnlyLogsWhenVerificationIsSkippedOrTheTypeIsUnknown)
{
    configure({{"type", "7"}});
    expectOutcome("Unknown", 4);
    configure({{"type", "0"}});
    expectOutcome("Unknown", 4);
    host.itemAnswer = InstallHost::Answer::Failure;
    configure({{"flags", "1"}});
    expectOutcome("2.0", 4);
}

TEST_F(ItemVerify, MovesTheState)
{
    const struct {
        int from, whenVerified, whenNot;
        size_t logLines;
    } moves[] = {{1, 4, 6, 1}, {2, 6, 1, 0}, {3, 6, 1, 0}, {4, 5, 6, 1}, {5, 6, 1, 0}, {6, 4, 6, 1}, {0, 6, 6, 0}};

    for (const auto& move : moves) {
        for (const bool matches : {true, false}) {
            SCOPED_TRACE(Message() << "from " << move.from << ", versions match: " << matches);
            configure({{"version", matches ? "2.0" : "2.1"}}, move.from);
            EXPECT_EQ(perform(), 0);
            EXPECT_EQ(host.currentItem.state, matches ? move.whenVerified : move.whenNot);
            EXPECT_EQ(host.log.size(), move.logLines);
        }
    }
    EXPECT_EQ(errorCode(), 0);
}

TEST_F(ItemVerify, FindsTheVersionOfEachType)
{
    const struct {
        Keys keys;
        const char* logged;
        bool verified;
    } items[] = {
        {{{"version", "1.9"}}, "2.0", false},
        {{{"guid", "{SHIELD}"}, {"flags", "131072"}}, "2.0", true},
        {{{"guid", "{X64}"}}, "Not Installed", false},
        {{{"guid", "{X64}"}, {"flags", "65536"}}, "2.0", false},
        {{{"guid", "{X64}"}, {"isx64registry", "1"}}, "Not Installed", true},
        {{{"guid", "{X64}"}, {"flags", "131072"}}, "2.0", true},

        {{{"type", "2"}}, "Unknown", false},
        {{{"type", "2"}, {"drivername", "other"}}, "Not Installed", false},
        {{{"type", "2"}, {"drivername", "nic"}}, "2.0", true},
        {{{"type", "2"}, {"drivername", "nic"}, {"guid", "{B}"}}, "2.0", false},
        {{{"type", "2"}, {"drivername", "nic"}, {"guid", "{B}"}, {"checkinstalled", "1"}}, "2.0", false},
        {{{"type", "2"}, {"drivername", "nic"}, {"guid", "{B}"}, {"checkinstalled", "0"}}, "2.0", true},

        {{{"type", "4"}, {"altfilename", "new.exe"}}, "Unknown", false},
        {{{"type", "4"}, {"filename", "new.exe"}}, "2.0", true},
        {{{"type", "4"}, {"filename", "new.exe"}, {"guid", "{B}"}}, "2.0", false},
        {{{"type", "4"}, {"filename", "gone.exe"}}, "Unknown", false},
        {{{"type", "4"}, {"filename", "gone.exe"}, {"altfilename", "new.exe"}}, "2.0", true},
        {{{"type", "4"}, {"filename", "gone.exe"}, {"altfilename", "lost.exe"}}, "Not Installed", false},
        {{{"type", "4"}, {"filename", "old.exe"}, {"altfilename", "new.exe"}, {"filepriority", "2"}}, "1.0", false},
        {{{"type", "4"}, {"filename", "old.exe"}, {"altfilename", "new.exe"}, {"filepriority", "1"}}, "2.0", true},
        {{{"type", "4"}, {"filename", "new.exe"}, {"altfilename", "gone.exe"}, {"filepriority", "1"}}, "2.0", true},
        {{{"type", "4"}, {"filename", "new.exe"}, {"filepriority", "1"}}, "Unknown", false},

        {{{"type", "5"}}, "Unknown", false},
        {{{"type", "5"}, {"servicename", "other"}}, "Unknown", false},
        {{{"type", "5"}, {"servicename", "hollow"}}, "Not Installed", false},
        {{{"type", "5"}, {"servicename", "stale"}}, "1.0", false},
        {{{"type", "5"}, {"servicename", "agent"}}, "2.0", true},
        {{{"type", "5"}, {"servicename", "agent"}, {"guid", "{B}"}}, "2.0", false},

        {{{"type", "6"}, {"version", "9"}}, "Unknown", true},
        {{{"type", "6"}, {"guid", "{SHIELD}"}}, "Unknown", true},
        {{{"type", "6"}, {"guid", "{X64}"}, {"checkinstalled", "0"}}, "Unknown", false},
        {{{"type", "6"}, {"guid", "{X64}"}, {"isx64registry", "1"}}, "Unknown", true},
    };
    for (const auto& item : items) {
        SCOPED_TRACE(PrintToString(item.keys));
        configure(item.keys);
        expectOutcome(item.logged, item.verified ? verifiedState : failedState);
    }
}

TEST_F(ItemVerify, FindsADriverByItsHardwareIds)
{
    configure({{"type", "3"}});
    expectOutcome("Unknown", failedState);

    setup.lists["hwid"] = {"pci\\a"};
    configure({{"type", "3"}});
    expectOutcome("Not Installed", failedState);

    setup.lists["hwid"] = {"pci\\a", "pci\\b"};
    configure({{"type", "3"}});
    expectOutcome("2.0", verifiedState);
    configure({{"type", "3"}, {"guid", "{B}"}});
    expectOutcome("2.0", failedState);
}

} // namespace
