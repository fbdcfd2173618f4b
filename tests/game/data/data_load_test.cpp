// Loading the whole store: the fixed order, what each failing table logs, and loading twice.

#include "../net_test_support.h"
#include "common/tools.h"
#include "data_test_support.h"

namespace {

// One case: a shipped table is replaced by a fixture, and Create must then fail with exactly the
// given log text.
struct BrokenTable {
    const char* file;     // the table replaced by the fixture
    const char* fixture;  // under tests/fixtures/data/
    const char* logged;   // "" when the failure logs nothing
};

// Tables listed twice have a second fixture that must make their loader fail as well. The string
// tables are absent because a broken one does not make Create fail.
const BrokenTable kBrokenTables[] = {
    {"Config/SceneConfig.xml", "not_xml.xml", "load scene config fail"},
    {"Config/BoxConfig.xml", "not_xml.xml", "load box config fail"},
    {"Config/ClickPowerConfig.xml", "not_xml.xml", "load clickpower config fail"},
    {"Config/AutoClickConfig.xml", "not_xml.xml", "load autoclick config fail"},
    {"Config/CoinConfig.xml", "not_xml.xml", "load coin config fail"},
    {"Config/CoinConfig.xml", "no_root.xml", "load coin config fail"},
    {"Config/CollectorConfig.xml", "not_xml.xml", "load collector config fail"},
    {"Config/BaseConfig.xml", "not_xml.xml", "load base config fail"},
    {"Config/TowerViewConfig.xml", "not_xml.xml", "load tower config fail"},
    {"Config/TowerViewConfig.xml", "tower_view_without_res.xml", "load tower config fail"},
    {"Config/TowerConfig.xml", "not_xml.xml", "load towerupgrade config fail"},
    {"Config/BulletConfig.xml", "not_xml.xml", "load bullet config fail"},
    {"Config/PositionConfig.xml", "not_xml.xml", "load position config fail"},
    {"Config/TechConfig.xml", "not_xml.xml", "load tech config fail"},
    {"Config/MaxSceneCoinConfig.xml", "not_xml.xml", "load max scene coin config fail"},
    {"Config/LikePrizeConfig.xml", "not_xml.xml", "load like prize config fail"},
    {"Config/ShopConfig.xml", "not_xml.xml", "load shop config fail"},
    {"Config/MiscConfig.xml", "not_xml.xml", "load misc config fail"},
    {"Config/ResetConfig.xml", "not_xml.xml", "load reset config fail"},
    {"Config/BossPrizeConfig.xml", "not_xml.xml", "load bossprize config fail"},
    {"Config/WordConfig.xml", "not_xml.xml", ""},
    {"Config/WordConfig.xml", "word_node_lists_differ.xml", ""},
};

using DataLoadTest = DataTableTest;

// This is the baseline for the cases below: since the shipped set loads silently, a false result
// or a log line there comes from the one replaced table.
TEST_F(DataLoadTest, ShippedSetLoadsWithoutALogLine) {
    UseShippedContent();
    EXPECT_TRUE(Store().Create());
    EXPECT_TRUE(LogLines().empty());
}

TEST_F(DataLoadTest, EachBrokenTableStopsCreateWithItsText) {
    for (const BrokenTable& broken : kBrokenTables) {
        SCOPED_TRACE(std::string(broken.file) + " <- " + broken.fixture);
        // SetUp is called again for each case to get a new store and an empty log. Without it
        // Create would run on a store already used, and log lines of earlier cases would add up.
        SetUp();
        // This has to follow SetUp, which points the search at a directory that does not exist.
        UseShippedContent();
        SetFile(broken.file, FixtureText(broken.fixture));
        EXPECT_FALSE(Store().Create());
        std::vector<std::string> expected;
        // An empty text leaves the expected list empty, so the comparison then demands that the
        // failure logs nothing at all.
        if (*broken.logged) expected.push_back(broken.logged);
        EXPECT_EQ(LogLines(), expected);
    }
}

// Only the scene table exists here. Its empty root counts as a successful load, so the first
// failure is the box table, which has no file.
TEST_F(DataLoadTest, MissingTableFailsLikeABrokenOne) {
    SetFile("Config/SceneConfig.xml", "<root/>");
    EXPECT_FALSE(Store().Create());
    EXPECT_EQ(LogLines(), std::vector<std::string>{"load box config fail"});
}

// The loader undoes the encoding by itself: the same call reads both forms, and the src value
// comes back unchanged.
TEST_F(DataLoadTest, PackedTableReadsLikeAPlainOne) {
    SetFile("Config/SceneConfig.xml", EncodeEncFileData("<root><s src=\"Packed\"/></root>"));
    ASSERT_TRUE(Store().LoadSceneConfig(false));
    ASSERT_NE(Store().GetSceneInfo(0), nullptr);
    EXPECT_EQ(Store().GetSceneInfo(0)->src, "Packed");
}

// Create stops at the first failure and does not roll back. Towers load before bullets and stay
// available, while positions and the misc record come later and stay unfilled. The misc record can
// be read even then and holds its defaults.
TEST_F(DataLoadTest, TablesAfterTheBrokenOneAreNotLoaded) {
    UseShippedContent();
    SetFile("Config/BulletConfig.xml", FixtureText("not_xml.xml"));
    EXPECT_FALSE(Store().Create());
    EXPECT_NE(Store().GetTowerInfo(101), nullptr);   // before the bullets
    EXPECT_EQ(Store().GetPositionInfo(1), nullptr);  // after them
    EXPECT_EQ(Store().GetMiscConfig()->offline, 0.0f);
}

// Language 3 is the one whose table is broken here, so the text returned is the English one.
TEST_F(DataLoadTest, BrokenStringTableOnlyLeavesThatLanguageEmpty) {
    UseShippedContent();
    SetFile("Config/StringResConfig-Spa.xml", FixtureText("not_xml.xml"));
    EXPECT_TRUE(Store().Create());
    EXPECT_EQ(Store().GetStringResInfo("UpgradeTower", 3), "Upgrade");
}

// A repeated Create logs a line but still succeeds, reading the tables as a reload. The counts
// would show rows added twice: four scenes have the last index 3, and eight would have 7.
TEST_F(DataLoadTest, SecondCreateReloadsWithoutDoublingRows) {
    UseShippedContent();
    ASSERT_TRUE(Store().Create());
    EXPECT_TRUE(net_test::LoggedLines().empty());
    ASSERT_TRUE(Store().Create());
    EXPECT_EQ(net_test::LoggedLines(), std::vector<std::string>{"DataCenter Create Repeat"});
    EXPECT_EQ(Store().GetSceneMaxLevel(), 3);
    EXPECT_EQ(Store().GetBoxMaxLevel(0), 4);
    EXPECT_EQ(Store().GetAllTechInfo(0).size(), 7u);
    EXPECT_EQ(Store().GetAllShopItemInfo().size(), 6u);
    EXPECT_EQ(Store().GetAllTowerWordTable().size(), 32u);
    EXPECT_EQ(Store().GetAllLikePrizeInfo().size(), 3u);
}

// Files changed after Create are picked up by Refresh. Replacing the English table drops all its
// former texts, so "UpgradeTower" is empty even in English, while the unchanged box table keeps
// its maximum of 4.
TEST_F(DataLoadTest, RefreshReadsEveryTableAgain) {
    UseShippedContent();
    ASSERT_TRUE(Store().Create());
    SetFile("Config/ResetConfig.xml", "<root><r moneyNum=\"5\" prizePoint=\"1\"/></root>");
    SetFile("Config/StringResConfig-Eng.xml", "<root><s id=\"OnlyKey\" value=\"only\"/></root>");
    EXPECT_TRUE(Store().Refresh());
    ASSERT_NE(Store().GetResetConfig(5), nullptr);
    EXPECT_EQ(Store().GetResetConfig(5)->prizePoint, 1);
    EXPECT_EQ(Store().GetStringResInfo("OnlyKey", 0), "only");
    EXPECT_EQ(Store().GetStringResInfo("UpgradeTower", 0), "");
    EXPECT_EQ(Store().GetBoxMaxLevel(0), 4);
    EXPECT_TRUE(LogLines().empty());
}

// The result of Refresh reflects the word table: a broken word table gives false, but a broken
// bullet table with a good word table still gives true. A caller cannot take true to mean that
// every table was read.
TEST_F(DataLoadTest, RefreshGivesTheWordTableResult) {
    UseShippedContent();
    ASSERT_TRUE(Store().Create());
    SetFile("Config/WordConfig.xml", FixtureText("word_node_lists_differ.xml"));
    EXPECT_FALSE(Store().Refresh());
    SetFile("Config/WordConfig.xml", "<root><word resID=\"0\"/></root>");
    SetFile("Config/BulletConfig.xml", FixtureText("not_xml.xml"));
    EXPECT_TRUE(Store().Refresh());
}

}  // namespace
