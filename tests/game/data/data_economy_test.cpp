// Scenes, the per-scene ladders, coins, bases and technologies.

#include "data_test_support.h"

namespace {

// Loads six small tables into a fresh store before each test. Rows leave out or spoil attributes
// on purpose, so a test can tell a value that was read from a default. A failed ASSERT_TRUE in
// SetUp makes gtest skip the test body, so the lookups below never run on a half-loaded store.
class DataEconomyTest : public DataTableTest {
protected:
    // The base SetUp has to run first: it creates the store that Store() dereferences and points
    // the file search at a directory that does not exist, leaving the tables set here as the only
    // ones found.
    void SetUp() override {
        DataTableTest::SetUp();
        // Only the first row is complete. The second has a cost beyond 32 bits and the third a
        // cost that is no number.
        SetFile("Config/SceneConfig.xml",
                "<root><s src=\"Bg0\" size=\"960,900\" baseID=\"1,2,3\" groundHeight=\"100\" cost=\"0\"/>"
                "<s src=\"Bg1\" cost=\"5000000000\"/><s src=\"Bg2\" cost=\"lots\"/></root>");
        // Scene 0 gets two levels and scene 1 gets one, with a different coinMaxLevel in each row,
        // so a lookup that mixes up scene and level returns a visibly wrong number.
        SetFile("Config/BoxConfig.xml",
                "<root><scene><l coinMaxLevel=\"2\"/><l coinMaxLevel=\"3\"/></scene>"
                "<scene><l coinMaxLevel=\"5\" cost=\"9\"/></scene></root>");
        SetFile("Config/CoinConfig.xml",
                "<root><c id=\"1\" money=\"1\" sound=\"rise\"/><c id=\"2\" sound=\"rise,bounce\"/>"
                "<c id=\"3\"/></root>");
        SetFile("Config/CollectorConfig.xml",
                "<root><scene><l src=\"walker,1.5\" collider=\"-20,0,40,30\"/><l "
                "src=\"walker\"/></scene></root>");
        // The prices are one list on the root, separate from the rows. Both rows carry id 1, to
        // show what a repeated id does.
        SetFile("Config/BaseConfig.xml",
                "<root price=\"10,100,5000000000\"><b id=\"1\" x=\"-96\" y=\"200\"/><b id=\"1\" "
                "x=\"96\"/></root>");
        // The third row of scene 0 has no type, and type 3 stands at a different position in each
        // scene.
        SetFile("Config/TechConfig.xml",
                "<root><scene><t type=\"2\"/><t type=\"3\" clip=\"5\" iconRes=\"a,b\"/><t/></scene>"
                "<scene><t type=\"3\"/></scene></root>");
        ASSERT_TRUE(Store().LoadSceneConfig(false));
        ASSERT_TRUE(Store().LoadBoxConfig(false));
        ASSERT_TRUE(Store().LoadCoinConfig(false));
        ASSERT_TRUE(Store().LoadCollectorConfig(false));
        ASSERT_TRUE(Store().LoadBaseConfig(false));
        ASSERT_TRUE(Store().LoadTechConfig(false));
    }
};

TEST_F(DataEconomyTest, ScenesByIndex) {
    // The maximum level is the last valid index and not the number of rows: three scenes give 2.
    EXPECT_EQ(Store().GetSceneMaxLevel(), 2);
    EXPECT_EQ(Store().GetSceneInfo(3), nullptr);
    EXPECT_EQ(Store().GetSceneInfo(-1), nullptr);
    const sSceneInfo* first = Store().GetSceneInfo(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->baseID, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(first->size.width, 960);
    EXPECT_EQ(first->groundHeight, 100);
}

// 5000000000 is above the 32-bit limit of 2147483647, and a value cut to 32 bits would come back
// as 705032704. A cost that does not parse becomes 0 and does not fail the load, as SetUp has
// already asserted.
TEST_F(DataEconomyTest, AmountsAreExact64BitOrZero) {
    EXPECT_EQ(Store().GetSceneInfo(1)->cost, 5000000000LL);
    EXPECT_EQ(Store().GetSceneInfo(2)->cost, 0);
    EXPECT_EQ(Store().GetBasePrice(2), 5000000000LL);
}

// The level comes first and the scene second: (0, 1) is level 0 of scene 1 and gives 5, while (1,
// 0) is level 1 of scene 0 and gives 3.
TEST_F(DataEconomyTest, PerSceneLookupsPickTheSceneList) {
    EXPECT_EQ(Store().GetBoxInfo(0, 1)->coinMaxLevel, 5);
    EXPECT_EQ(Store().GetBoxInfo(0, 0)->coinMaxLevel, 2);
    EXPECT_EQ(Store().GetBoxInfo(1, 0)->coinMaxLevel, 3);
    EXPECT_EQ(Store().GetBoxInfo(2, 0), nullptr);
    EXPECT_EQ(Store().GetBoxInfo(-1, 0), nullptr);
    EXPECT_EQ(Store().GetBoxMaxLevel(0), 1);
    EXPECT_EQ(Store().GetBoxMaxLevel(1), 0);
    // a scene the table has no list for
    EXPECT_EQ(Store().GetBoxInfo(0, 2), nullptr);
    // A scene without a list gives -1, which keeps it apart from a scene with a single level,
    // whose last index is 0.
    EXPECT_EQ(Store().GetBoxMaxLevel(2), -1);
    EXPECT_EQ(Store().GetBoxMaxLevel(-1), -1);
    EXPECT_TRUE(Store().GetAllTechInfo(5).empty());
}

// When the scene argument is left out, the lookups take m_nSceneLevel from the player's own record
// at the time of the call, so changing the record changes the answer without loading anything.
TEST_F(DataEconomyTest, WithoutSceneIndexTheOwnRecordsSceneIsRead) {
    OwnRecord().m_nSceneLevel = 1;
    EXPECT_EQ(Store().GetBoxInfo(0)->coinMaxLevel, 5);
    EXPECT_EQ(Store().GetBoxMaxLevel(), 0);
    EXPECT_EQ(Store().GetTechInfoByType(TECH_CLICK_POWER)->index, 0);
    EXPECT_EQ(Store().GetBoxInfo(1, 0)->coinMaxLevel, 3);  // another world's scene, given
    // Scene 2 exists in the scene table, but the box and technology tables hold lists for scenes 0
    // and 1 only. The lookups then give null, -1 or an empty list and do not fall back to another
    // scene.
    OwnRecord().m_nSceneLevel = 2;
    EXPECT_EQ(Store().GetBoxInfo(0), nullptr);
    EXPECT_EQ(Store().GetBoxMaxLevel(), -1);
    EXPECT_TRUE(Store().GetAllTechInfo().empty());
}

TEST_F(DataEconomyTest, RecordDefaults) {
    // The row has no icon attribute, so 2 is the default of the record.
    EXPECT_EQ(Store().GetBoxInfo(0, 0)->icon, 2);
    const sCollectorInfo* collector = Store().GetCollectorInfo(1, 0);
    EXPECT_EQ(collector->src, "walker");
    EXPECT_EQ(collector->srcSpeedScale, 1.0f);
    EXPECT_EQ(collector->scale, 1.0f);
    // The speed scale is the optional second part of src: "walker,1.5" gives 1.5, and plain
    // "walker" keeps 1.
    EXPECT_EQ(Store().GetCollectorInfo(0, 0)->srcSpeedScale, 1.5f);
    EXPECT_EQ(Store().GetCollectorInfo(0, 0)->collider.size.width, 40);
}

// The sound list is filled up with empty strings, so code may read entries 0 and 1 of a loaded
// coin without checking the size, even when its row names no sound.
TEST_F(DataEconomyTest, CoinSoundsArePaddedToTwo) {
    EXPECT_EQ(Store().GetCoinInfo(1)->sound, (std::vector<std::string>{"rise", ""}));
    EXPECT_EQ(Store().GetCoinInfo(2)->sound, (std::vector<std::string>{"rise", "bounce"}));
    EXPECT_EQ(Store().GetCoinInfo(3)->sound, (std::vector<std::string>{"", ""}));
    EXPECT_EQ(Store().GetCoinInfo(4), nullptr);
}

TEST_F(DataEconomyTest, BasesAndTheirPrices) {
    EXPECT_EQ(Store().GetBasePrice(1), 100);
    // Prices are indexed from 0, so index 3 is one past the three entries. An index out of range
    // gives 0, which a caller cannot tell from a price of 0.
    EXPECT_EQ(Store().GetBasePrice(3), 0);
    EXPECT_EQ(Store().GetBasePrice(-1), 0);
    EXPECT_EQ(Store().GetAllBaseInfo().size(), 1u);
    EXPECT_EQ(Store().GetBaseInfo(1)->x, 96);  // the later row of an id replaces the earlier
    // The earlier row's y of 200 is not carried over: a repeated id replaces the whole record, and
    // an attribute missing from the later row falls back to its default.
    EXPECT_EQ(Store().GetBaseInfo(1)->y, 0);
    EXPECT_EQ(Store().GetBaseInfo(2), nullptr);
}

// The index of a technology is its row's position within its scene, counting rows of every type:
// type 3 is the second row of scene 0, so its index is 1.
TEST_F(DataEconomyTest, TechnologyLinesByIndexAndType) {
    const sTechInfo* clickPower = Store().GetTechInfoByType(TECH_CLICK_POWER, 0);
    ASSERT_NE(clickPower, nullptr);
    EXPECT_EQ(clickPower->index, 1);
    EXPECT_EQ(clickPower->iconRes, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Store().GetTechInfoByType(TECH_CLICK_POWER, 1)->index, 0);  // indices restart per scene
    EXPECT_EQ(Store().GetTechInfoByType(TECH_NONE, 0)->index, 2);         // the row without a type
    EXPECT_EQ(Store().GetTechInfoByType(TECH_NONE, 1), nullptr);
    EXPECT_EQ(Store().GetTechInfoByIndex(3, 0), nullptr);
}

// The new table has one scene with one level. Had its rows been added to the old ones, scene 0
// would have three levels and a maximum of 2, and scene 1 would still have its list.
TEST_F(DataEconomyTest, ReloadReadsTheLaddersAgainWhole) {
    SetFile("Config/BoxConfig.xml", "<root><scene><l coinMaxLevel=\"4\"/></scene></root>");
    ASSERT_TRUE(Store().LoadBoxConfig(true));
    EXPECT_EQ(Store().GetBoxMaxLevel(0), 0);
    EXPECT_EQ(Store().GetBoxMaxLevel(1), -1);
}

// For a coin already in the store a reload takes the new money but leaves the sounds alone, so
// "other" is ignored. A coin seen for the first time is built in full, including the filling up to
// two sounds.
TEST_F(DataEconomyTest, CoinReloadKeepsSoundsOfKnownCoinsAndCompletesNewOnes) {
    SetFile("Config/CoinConfig.xml",
            "<root><c id=\"1\" money=\"7\" sound=\"other\"/><c id=\"9\" level=\"9\"/></root>");
    ASSERT_TRUE(Store().LoadCoinConfig(true));
    EXPECT_EQ(Store().GetCoinInfo(1)->money, 7);
    EXPECT_EQ(Store().GetCoinInfo(1)->sound[0], "rise");
    ASSERT_NE(Store().GetCoinInfo(9), nullptr);
    EXPECT_EQ(Store().GetCoinInfo(9)->id, 9);
    EXPECT_EQ(Store().GetCoinInfo(9)->sound.size(), 2u);
}

}  // namespace

namespace {

// A phone of 720 x 1280 pixels with the 480 x 900 design at fixed width shows 480 x 853.3 points.
class DataSceneHeightTest : public DataTableTest {
protected:
    // Fixed width makes the scale 720 / 480 = 1.5, so the visible height is 1280 / 1.5 = 853.3
    // points. Options not set here keep their defaults.
    engine::testing::EngineTestOptions options() const override {
        engine::testing::EngineTestOptions options;
        options.designSize = engine::Size(480, 900);
        options.policy = engine::ResolutionPolicy::FIXED_WIDTH;
        return options;
    }
};

// Only the height is limited, and only downwards: 900 becomes 853.33, 700 already fits and stays,
// and the width of 960 is kept although it exceeds the 480 points shown.
TEST_F(DataSceneHeightTest, SceneHeightIsLoweredToTheVisibleHeight) {
    SetFile("Config/SceneConfig.xml", "<root><s size=\"960,900\"/><s size=\"500,700\"/></root>");
    ASSERT_TRUE(Store().LoadSceneConfig(false));
    EXPECT_EQ(Store().GetSceneInfo(0)->size.width, 960);
    EXPECT_NEAR(Store().GetSceneInfo(0)->size.height, 853.33f, 0.01f);
    EXPECT_EQ(Store().GetSceneInfo(1)->size.height, 700);
}

}  // namespace
