// A stored record edited or restored from an old copy is bounded on load: the world it gives drops coins and
// adds money up, and the repair is stored back once.

#include <cmath>
#include <cstdint>
#include <limits>

#include "data/save_envelope.h"
#include "data/save_keys.h"
#include "save_test_support.h"

namespace {

class SaveRepairTest : public SaveDataTest {
protected:
    // The base SetUp must run first, since it sets up the file search and loads the other tables.
    // The base table has to be in memory before it is loaded, and it gives these tests the known
    // bases 1 and 2.
    void SetUp() override {
        SaveDataTest::SetUp();
        engine::FileUtils::getInstance()->addMemoryFile(
            "Config/BaseConfig.xml",
            R"(<root price="10,100"><b id="1" x="0" y="0"/><b id="2" x="9" y="0"/></root>)");
        ASSERT_TRUE(DataCenter::GetInstance()->LoadBaseConfig(true));
    }

    // Wraps the image as a stored record and bypasses the manager, so values reach the store
    // unbounded. It has to run before Create, which reads the store.
    static void StoreRecord(const sGlobalData& record) {
        unsigned char image[sGlobalData::kImageSize];
        record.GetImage(image);
        SetStored("GlobalData", SaveEnvelope::Wrap(image, sizeof(image), kSaveKey));
    }
    static void StoreTowers(const std::map<int, sTowerSaveInfo>& towers) {
        const std::string payload = sTowerSaveInfo::WriteList(towers);
        SetStored("TowerData",
                  SaveEnvelope::Wrap(payload.data(), static_cast<int>(payload.size()), kSaveKey));
    }
    // Each matching line adds one, since the comparison gives a bool. A line that lists several
    // repaired fields still counts as a single repair.
    int RepairLines() const {
        int lines = 0;
        for (const std::string& line : logCapture.lines())
            lines += line.find("repaired") != std::string::npos;
        return lines;
    }
};

// Unlike ApplyRules under SmallWorldRules, loading moves many values to the nearest bound: box
// level 99 becomes 2 and 40 num towers become 18.
TEST_F(SaveRepairTest, AnOutOfRangeRecordIsBoundedStoredBackAndRepairedOnce) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    sGlobalData forged;
    forged.m_llMoney = -5;
    forged.m_llRunMoneyEarned = -1;
    forged.m_nTicket = -3;
    forged.m_nSceneLevel = 7;
    forged.m_nBoxLevel = 99;        // the box table's last is 2
    forged.m_nAutoClickLevel = -9;  // below "none"
    forged.m_nAngleLevel = 4;       // the angel table is read later: kept
    // NaN is neither below nor above a bound, so plain range comparisons alone would let it
    // through. It is expected to come out as 0.
    forged.m_fMoneyBonusPer = nan;
    forged.m_fDamageBonusPer = 1e30f;
    forged.m_fAngleWaitTime = std::numeric_limits<float>::infinity();
    forged.m_arrUnlockedBaseID[0] = 2;
    forged.m_arrUnlockedBaseID[1] = 77;
    forged.m_arrUnlockedTowerID[1] = 999;
    forged.m_arrNumTowerType[0] = 16;
    forged.m_arrNumTowerNum[0] = 40;
    forged.m_arrNumTowerType[1] = 1;
    forged.m_arrNumTowerNum[1] = -4;
    forged.m_arrItemID[0] = 3;  // the item table is read later: kept
    forged.m_nBossStage = 5;
    StoreRecord(forged);

    Save()->Create();
    const sGlobalData* record = Record();
    EXPECT_EQ(record->m_llMoney, 0);
    EXPECT_EQ(record->m_llRunMoneyEarned, 0);
    EXPECT_EQ(record->m_nTicket, 0);
    EXPECT_EQ(record->m_nSceneLevel, 0);
    // The record's scene 7 falls back to 0, and 2 is the last of that scene's three box levels.
    EXPECT_EQ(record->m_nBoxLevel, 2);
    EXPECT_EQ(record->m_nAutoClickLevel, -1);
    EXPECT_EQ(record->m_nAngleLevel, 4);
    EXPECT_EQ(record->m_fMoneyBonusPer, 0.0f);
    // A finite bonus that is too large is cut to the maximum, while the infinite wait time goes
    // back to its default of 9999.
    EXPECT_EQ(record->m_fDamageBonusPer, sGlobalData::kMaxBonusPer);
    EXPECT_EQ(record->m_fAngleWaitTime, 9999.0f);
    EXPECT_EQ(record->m_arrUnlockedBaseID[0], 2);
    EXPECT_EQ(record->m_arrUnlockedBaseID[1], 0);
    EXPECT_EQ(record->m_arrUnlockedTowerID[1], -1);
    EXPECT_EQ(record->m_arrNumTowerNum[0], 18);
    EXPECT_EQ(record->m_arrNumTowerNum[1], 0);
    EXPECT_EQ(record->m_arrItemID[0], 3);
    EXPECT_EQ(record->m_nBossStage, 5);
    ASSERT_EQ(RepairLines(), 1);
    // The repair line must be the last one logged by Create and must name the field that was
    // changed.
    EXPECT_NE(logCapture.lines().back().find("m_nBoxLevel"), std::string::npos);

    // Money adds up from the repaired record, and the stored copy needs no second repair.
    Save()->AddMoney(10, true);
    EXPECT_EQ(Save()->GetMoney(), 10);
    // Resetting and creating again reads the record from the store. A repair line count that stays
    // at 1 shows that the bounded values were written back.
    Save()->ResetForTest();
    Save()->Create();
    EXPECT_EQ(RepairLines(), 1);
    EXPECT_EQ(Record()->m_nBoxLevel, 2);
}

// A bad aim or delay is replaced and the tower kept, but a tower on an unknown base is dropped, so
// three stored towers become two.
TEST_F(SaveRepairTest, PlacedTowersGetFiniteAimsAndDelaysOnKnownBases) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::map<int, sTowerSaveInfo> towers;
    towers[1].m_nTowerID = 101;
    towers[1].m_vec2AimDirection = engine::Vec2(nan, 1);
    towers[1].m_fStartDelay = std::numeric_limits<float>::infinity();
    towers[2].m_nTowerID = 102;
    // A zero vector is finite but points nowhere, so it is replaced by (0, 1) just like the NaN
    // aim.
    towers[2].m_vec2AimDirection = engine::Vec2(0, 0);
    towers[77].m_nTowerID = 101;  // no such base
    StoreTowers(towers);

    Save()->Create();
    const auto& placed = Save()->GetAllTowerInfo();
    ASSERT_EQ(placed.size(), 2u);
    for (const auto& [base, tower] : placed) {
        EXPECT_EQ(tower.m_vec2AimDirection, engine::Vec2(0, 1)) << base;
        EXPECT_EQ(tower.m_fStartDelay, 0.0f) << base;
    }
    // The faults in several towers share one line, and the second load finds nothing left to
    // repair.
    EXPECT_EQ(RepairLines(), 1);
    Save()->ResetForTest();
    Save()->Create();
    EXPECT_EQ(Save()->GetAllTowerInfo().size(), 2u);
    EXPECT_EQ(RepairLines(), 1);
}

TEST_F(SaveRepairTest, MoneyAndLevelCountsHoldAtTheTopOfTheirRange) {
    Save()->Create();
    Save()->AddMoney(INT64_MAX, true);
    // A plain signed addition would overflow here, which is undefined in C++. Both the balance and
    // the run total have to stop at INT64_MAX.
    Save()->AddMoney(INT64_MAX, true);
    EXPECT_EQ(Save()->GetMoney(), INT64_MAX);
    EXPECT_EQ(Record()->m_llRunMoneyEarned, INT64_MAX);
    // The limit does not stick: spending 1 from the top gives INT64_MAX - 1.
    Save()->AddMoney(-1, false);
    EXPECT_EQ(Save()->GetMoney(), INT64_MAX - 1);
    // Levels start at 0, with -1 for none, so a count made by adding one to the level would
    // overflow at INT32_MAX.
    Record()->m_nAutoClickLevel = INT32_MAX;
    EXPECT_EQ(Save()->GetTechUpgradedNum(1), INT32_MAX);
}

}  // namespace
