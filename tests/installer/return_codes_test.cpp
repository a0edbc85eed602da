#include "installer/varn_return_codes/return_codes.h"
#include "tests/installer/fixtures.h"

namespace {

struct ReturnCodes : testing::Test {
    int exitCode(int kind, int code = 0) { return customErrorCode(host.asFramework(), kind, code); }

    Library library = loadShipped(L"VarnReturnCodes");
    decltype(CustomErrorCode)* customErrorCode = library.find<decltype(CustomErrorCode)>("CustomErrorCode");
    InstallHost host;
    HostItem good{5};
    HostItem failed{6};
};

TEST_F(ReturnCodes, TheHostsOwnCodeComesFirst)
{
    host.statusFlag = true;
    for (const auto& [code, expected] : {std::pair{12, 9}, {53, 10}, {1, 1}, {-12, 1}}) {
        EXPECT_EQ(exitCode(1, code), expected);
        EXPECT_EQ(customErrorCode(nullptr, 1, code), expected);
    }
    EXPECT_EQ(customErrorCode(nullptr, 1, 0), 1);
}

TEST_F(ReturnCodes, ThenTheHostsKindAndThenItsStatusFlag)
{
    host.kindValue = 3;
    host.statusFlag = true;
    EXPECT_EQ(exitCode(3), 1);
    EXPECT_EQ(exitCode(2), 2);
    EXPECT_EQ(exitCode(7), 2);
}

TEST_F(ReturnCodes, ThenTheItemsOfTheKind)
{
    host.kindValue = 100;
    for (int kind = 1; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        host.itemsByKind.clear();
        EXPECT_EQ(exitCode(kind), 1);
        InstallItems& items = host.itemsByKind[kind];
        EXPECT_EQ(exitCode(kind), 0);
        EXPECT_EQ(exitCode(0), 1);
        EXPECT_EQ(exitCode(7), 1);
        items = {good.asItem(), good.asItem()};
        EXPECT_EQ(exitCode(kind), 0);
        items.push_back(failed.asItem());
        EXPECT_EQ(exitCode(kind), 1);
        items.back() = nullptr;
        EXPECT_EQ(exitCode(kind), 1);
    }
}

TEST_F(ReturnCodes, AnExceptionOfTheHostIsAFailure)
{
    host.itemsByKind[1] = {good.asItem()};
    host.throwsOnItems = true;
    EXPECT_EQ(exitCode(1), 1);
}

TEST_F(ReturnCodes, TheOtherExportsAlwaysAnswerFailure)
{
    for (const char* name : {"CustomErrorCodeFatalError", "CustomErrorCodeTranslate"})
        EXPECT_EQ(library.find<int(void*, int, int)>(name)(nullptr, 1, 12), 1);
}

} // namespace
