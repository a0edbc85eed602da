#include "installer/xml/xml_config.h"
#include "tests/installer/fixtures.h"
#include "win32/com_initialization.h"

using namespace testing;

namespace {

TEST(XmlConfig, AppendsMatchesAndLeavesTheOutputAloneWithoutOne)
{
    const ComInitialization com(COINIT_MULTITHREADED);
    XmlConfig config;
    std::string text = "kept";
    std::vector<std::string> texts = {"one", "two"};
    EXPECT_FALSE(config.GetValue("/a/b", &text));
    EXPECT_FALSE(config.GetValues("/a/b", &texts));

    ASSERT_TRUE(config.Load(writeTempFile("caf\xE9 list.xml", "<a><b>x</b><c/><b>&#233;</b><b/></a>")));
    for (const char* query : {"/a/none", "/a/b[ 3 ]"}) {
        EXPECT_FALSE(config.GetValue(query, &text)) << query;
        EXPECT_FALSE(config.GetValues(query, &texts)) << query;
    }
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(config.GetValues("/a/b", nullptr));

    EXPECT_TRUE(config.GetValues("/a/b", &texts));
    EXPECT_THAT(texts, ElementsAre("one", "two", "x", "\xE9", ""));
    EXPECT_EQ(config.value("/a/b"), "x");
    EXPECT_EQ(config.value("/a/b[ 0 ]"), "x");
}

} // namespace
