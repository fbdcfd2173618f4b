/*
 * Bounds a record and a placed tower with ConfigRecordRules, which answers from the tables loaded
 * into DataCenter instead of fixed numbers. The tables therefore have to be loaded before
 * ApplyRules runs, and a table that is missing or has no rows for the scene leaves no valid entry
 * beyond the empty value.
 */
#include "data/config_record_rules.h"
#include "save_test_support.h"

namespace {

using SaveRulesTest = SaveDataTest;

TEST_F(SaveRulesTest, AnotherPlayersRecordIsBoundedByTheLoadedTables) {
    // Only bases 3 and 4 exist here, so of the unlocked bases below 4 stays and 5 is cleared.
    engine::FileUtils::getInstance()->addMemoryFile("Config/BaseConfig.xml",
                                                    R"(<root price="10"><b id="3"/><b id="4"/></root>)");
    ASSERT_TRUE(DataCenter::GetInstance()->LoadBaseConfig(true));

    sGlobalData visited;
    visited.m_nSceneLevel = 0;
    visited.m_nBoxLevel = 2;         // the top of scene 0's three levels
    visited.m_nClickPowerLevel = 1;  // scene 0 has no click-power levels
    visited.m_arrUnlockedBaseID[0] = 4;
    visited.m_arrUnlockedBaseID[1] = 5;
    visited.m_arrUnlockedTowerID[1] = 601;
    visited.m_arrUnlockedTowerID[2] = 9999;
    visited.m_arrNumTowerType[0] = 16;
    visited.m_arrNumTowerNum[0] = 4;
    visited.m_arrNumTowerType[1] = 40;
    visited.m_nAngleLevel = 0;  // no angel levels configured
    visited.m_arrItemID[0] = 3;
    visited.ApplyRules(ConfigRecordRules());

    EXPECT_EQ(visited.m_nBoxLevel, 2);
    EXPECT_EQ(visited.m_nClickPowerLevel, 0);
    EXPECT_EQ(visited.m_arrUnlockedBaseID[0], 4);
    EXPECT_EQ(visited.m_arrUnlockedBaseID[1], 0);
    EXPECT_EQ(visited.m_arrUnlockedTowerID[1], 601);
    EXPECT_EQ(visited.m_arrUnlockedTowerID[2], -1);
    EXPECT_EQ(visited.m_arrNumTowerNum[0], 4);
    EXPECT_EQ(visited.m_arrNumTowerType[1], -1);
    // Angel level 0 and item 3 are both cleared because their tables are not loaded. Loading the
    // player's own record keeps such values instead.
    EXPECT_EQ(visited.m_nAngleLevel, -1);
    EXPECT_EQ(visited.m_arrItemID[0], 0);

    visited.m_nSceneLevel = 2;  // two scenes: 0 and 1
    visited.ApplyRules(ConfigRecordRules());
    EXPECT_EQ(visited.m_nSceneLevel, 0);

    // The save type stays at its default of 2, yet the word index is still bounded. Tower 601 is
    // known, so ApplyRules returns true.
    sTowerSaveInfo word;
    word.m_nTowerID = 601;
    word.m_sWordParam.m_nWordIndex = 1;  // no word table loaded
    EXPECT_TRUE(word.ApplyRules(ConfigRecordRules()));
    EXPECT_EQ(word.m_sWordParam.m_nWordIndex, 0);
}

}  // namespace
