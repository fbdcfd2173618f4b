// Every attribute of the shipped configuration tables is one its table's reader takes: a misspelt or
// misplaced attribute would load as missing and leave its field at the default without a word.

#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "data/config_attribute_check.h"

namespace {

// Reads straight from the resources directory, without the engine's file lookup, so these tests
// need no game fixture. A file that cannot be opened comes back as an empty string.
std::string ShippedText(const std::string& path) {
    std::ifstream file(std::string(IDLE_RESOURCES_DIR) + "/" + path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Exact comparison, so the path must have the form the list uses, relative to the resources
// directory, such as "Config/BulletConfig.xml".
bool IsChecked(const std::string& path) {
    for (const std::string& checked : CheckedConfigTables())
        if (checked == path) return true;
    return false;
}

}  // namespace

TEST(TableAttributesContentTest, EveryAttributeOfTheShippedTablesIsRead) {
    for (const std::string& path : CheckedConfigTables()) {
        SCOPED_TRACE(path);
        const std::string text = ShippedText(path);
        // Empty text means the listed table is absent or blank. The assertion ends the whole test
        // there, so tables later in the list are not looked at in that run.
        ASSERT_FALSE(text.empty());
        // Comparing with an empty vector, instead of testing empty(), makes a failure print the
        // offending entries.
        EXPECT_EQ(UnreadConfigAttributes(path, text), std::vector<std::string>());
    }
}

// Guards the list itself: the test above sees just the tables that CheckedConfigTables names, so a
// newly generated table left off the list would go unchecked without this walk over the directory.
TEST(TableAttributesContentTest, EveryTableTheConfigToolWritesIsChecked) {
    int written = 0;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::string(IDLE_RESOURCES_DIR) + "/Config")) {
        const std::string path = "Config/" + entry.path().filename().string();
        // The generator's own note in the text marks a table as generated. Files without it are
        // passed over and need not be in the list.
        if (ShippedText(path).find("Written by tools/gen_config/gen_config.py") == std::string::npos)
            continue;
        ++written;
        EXPECT_TRUE(IsChecked(path)) << path;
    }
    // Without this the test would pass with nothing checked if the note's wording changed and no
    // file matched.
    EXPECT_GT(written, 0);
}

// An expected entry reads "path:line element attribute". The field what is also the test's name,
// so it must be unique and made of letters, digits and underscores.
struct UnreadCase {
    const char* what;
    const char* path;
    const char* text;
    std::vector<std::string> unread;
};

// ctest lists a case by what it shows.
void PrintTo(const UnreadCase& unreadCase, std::ostream* out) {
    *out << unreadCase.what;
}

class UnreadAttributesTest : public ::testing::TestWithParam<UnreadCase> {};

// Whole vectors are compared, so the order of the reports counts and an extra report fails as much
// as a lacking one.
TEST_P(UnreadAttributesTest, ReportsEveryAttributeNoReaderTakes) {
    EXPECT_EQ(UnreadConfigAttributes(GetParam().path, GetParam().text), GetParam().unread);
}

const UnreadCase kUnreadCases[] = {
    {"MisspeltBulletAttribute",
     "Config/BulletConfig.xml",
     "<root>\n  <bullet id=\"1\" type=\"1\" res=\"Bullet1\" spede=\"600\" hitRes=\"HitFlash\"/>\n</root>",
     {"Config/BulletConfig.xml:2 bullet spede"}},
    {"AttributeOfAnotherBulletKind",
     "Config/BulletConfig.xml",
     "<root>\n  <bullet id=\"1\" type=\"1\" explodeRadius=\"80\"/>\n  <bullet id=\"2\" type=\"2\" "
     "explodeRadius=\"80\"/>"
     "\n</root>",
     {"Config/BulletConfig.xml:2 bullet explodeRadius"}},
    {"BulletKindWithoutBlockReadsOnlyTheHead",
     "Config/BulletConfig.xml",
     "<root><bullet id=\"7\" type=\"77\" sound=\"boom\" hitRes=\"HitFlash\"/></root>",
     {"Config/BulletConfig.xml:1 bullet hitRes"}},
    {"NumberedTowerViewAttributes",
     "Config/TowerViewConfig.xml",
     "<root initAttackStartDelayPre=\"0.5\">\n"
     "  <view id=\"101\" type=\"1\" res=\"a\" bullet1=\"1,fire,b\" bullet10=\"1,fire,b\" "
     "bullet11=\"1,fire,b\"\n"
     "        effect2=\"true,fire,b,c\" cannonName=\"cannon\"/>\n</root>",
     {"Config/TowerViewConfig.xml:2 view bullet11", "Config/TowerViewConfig.xml:2 view cannonName"}},
    {"AttributeOnAScene",
     "Config/BoxConfig.xml",
     "<root>\n  <scene cost=\"1\">\n    <level cost=\"5\" icon=\"2\" icn=\"3\"/>\n  </scene>\n</root>",
     {"Config/BoxConfig.xml:2 scene cost", "Config/BoxConfig.xml:3 level icn"}},
    {"RootAttribute",
     "Config/BaseConfig.xml",
     "<root price=\"1,2\" prices=\"3\"><base id=\"1\" x=\"0\"/></root>",
     {"Config/BaseConfig.xml:1 root prices"}},
    {"MiscValues",
     "Config/MiscConfig.xml",
     "<root>\n  <prize>\n    <offline value=\"0.5\" valeu=\"1\"/>\n    <offlin value=\"1\"/>\n  </prize>\n"
     "  <ShowMaxDPS min=\"100\" minDelta=\"10\" max=\"5\"/>\n</root>",
     {"Config/MiscConfig.xml:3 offline valeu", "Config/MiscConfig.xml:4 offlin value",
      "Config/MiscConfig.xml:6 ShowMaxDPS max"}},
    {"TowerLevelOfAWordTower",
     "Config/TowerConfig.xml",
     "<root><tower id=\"601\" type=\"6\" saveType=\"1\" wordID=\"1\" cost=\"5\"/></root>",
     {}},
    {"UnknownTable",
     "Config/NoSuchConfig.xml",
     "<root/>",
     {"Config/NoSuchConfig.xml: no reader known to the check"}},
    {"TextThatIsNoTable", "Config/CoinConfig.xml", "<root>", {"Config/CoinConfig.xml: not a table"}},
};

INSTANTIATE_TEST_SUITE_P(Tables, UnreadAttributesTest, ::testing::ValuesIn(kUnreadCases),
                         [](const ::testing::TestParamInfo<UnreadCase>& info) { return info.param.what; });
