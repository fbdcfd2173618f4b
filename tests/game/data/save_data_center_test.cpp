/*
 * Exercises the save centre against the settings store: start-up, money, levels, techs, bases,
 * towers, formations, the run reset and the new-tower flags. A test calls Create first, changes
 * state through the centre, then looks at the live record, the stored value, the events heard and
 * the analytics reports. ResetForTest followed by Create stands for a restart and shows what
 * really reached the store. Writing through the pointer from GetGlobalData changes the live record
 * directly, which the tests use to set up a state.
 */
#include <cstring>

#include "common/custom_events.h"
#include "data/save_envelope.h"
#include "data/save_keys.h"
#include "save_test_support.h"

namespace {

using SaveStartTest = SaveDataTest;

TEST_F(SaveStartTest, FreshStartStoresTheDefaultRecordAtOnce) {
    ASSERT_TRUE(Save()->Create());
    EXPECT_EQ(Stored("GlobalData").size(), 507u);
    EXPECT_EQ(Record()->GetSaveString(), sGlobalData().GetSaveString());
    EXPECT_EQ(Save()->GetAccountInfo()->m_strName, "Guest");
    EXPECT_EQ(Save()->GetAccountInfo()->m_nUserID, 0);
    EXPECT_TRUE(Save()->GetAllNewTowerID().empty());
    EXPECT_TRUE(Save()->GetAllTowerInfo().empty());
    // An empty tower list is not written, unlike the global record, which a fresh start stores at
    // once.
    EXPECT_FALSE(IsStored("TowerData"));
}

TEST_F(SaveStartTest, StoredStateSurvivesARestart) {
    Save()->Create();
    Save()->AddTicket(7);
    Save()->SetTowerInfo(4, 102, engine::Vec2(1, 0), 0.5f, 1.0f, nullptr);
    Save()->GetAccountInfo()->m_nUserID = 42;
    // The user id was changed through a pointer, so it needs this call to reach the store.
    // AddTicket, SetTowerInfo and SetTowerNew store by themselves.
    Save()->SaveAccountData();
    Save()->SetTowerNew(102, true);

    Save()->ResetForTest();
    Save()->Create();
    EXPECT_EQ(Save()->GetTicket(), 7);
    ASSERT_NE(Save()->GetTowerInfoByBaseID(4), nullptr);
    // Save type, tower id, aim x and y, then the two floats with two decimals.
    EXPECT_EQ(Save()->GetTowerInfoByBaseID(4)->GetSaveString(),
              "0|102|1|0|0.50|1.00");  // the row's save type
    EXPECT_EQ(Save()->GetAccountInfo()->m_nUserID, 42);
    EXPECT_TRUE(Save()->IsTowerNew(102));
}

TEST_F(SaveStartTest, DamagedStoredValuesGiveDefaults) {
    Save()->Create();
    Save()->AddTicket(9);
    Save()->SetTowerInfo(1, 101, engine::Vec2(0, 1), 0, 0, nullptr);
    const std::string record = Stored("GlobalData");
    const std::string towers = Stored("TowerData");

    unsigned char image[sGlobalData::kImageSize];
    sGlobalData versionTwo;
    versionTwo.m_nVersion = 2;
    versionTwo.GetImage(image);
    const std::string shortPayload(40, 'x');
    // This envelope and the next one have a correct digest, so they get past Unwrap and must be
    // refused for their content: a version of 2, and 7 bytes where a whole image is expected.
    const std::string wrongVersion = SaveEnvelope::Wrap(image, sizeof(image), kSaveKey);
    const std::string wrongSize = SaveEnvelope::Wrap("\x01\0\0\0abc", 7, kSaveKey);
    std::string badDigest = record;
    // Byte 100 lies in the payload, behind the 33 bytes of digest and separator, so the digest no
    // longer matches.
    badDigest[100] ^= 1;

    for (const std::string& damaged : {badDigest, record.substr(0, 32), wrongVersion, wrongSize}) {
        SetStored("GlobalData", damaged);
        std::string towersDamaged = towers;
        towersDamaged[5] ^= 1;
        SetStored("TowerData", towersDamaged);
        Save()->ResetForTest();
        Save()->Create();
        EXPECT_EQ(Save()->GetTicket(), 0);
        EXPECT_TRUE(Save()->GetAllTowerInfo().empty());
        // The default record replaced the damaged one in the store.
        std::string payload;
        // Opening proves the value was replaced, since it needs a matching digest and a bad digest
        // was among the values put in.
        EXPECT_TRUE(SaveEnvelope::Load("GlobalData", kSaveKey, payload));
    }
}

using SaveMoneyTest = SaveDataTest;

TEST_F(SaveMoneyTest, StoresAtMostOncePerFiveSecondsAndAlwaysTells) {
    const double t = engine::Clock::kTestWallTime;
    // The clock is fixed before Create so that the gaps between stores depend on the steps alone.
    engine::Clock::setWallTimeForTest(t);
    Save()->Create();
    Listen({EVENT_MONEY_CHANGE});
    struct Step {
        double at;
        bool stored;
    };
    // The gap since the last store must exceed five, counted in whole seconds. +5 is 5 after the
    // store at 0 and waits; +11.9 is 5.9 after the store at +6, counts as 5 and waits; +12 is 6
    // after it and stores. The step at 0 stores although Create has just stored the default
    // record, so that write does not start the wait.
    const Step steps[] = {{0, true},  {3, false},    {5, false}, {6, true},
                          {8, false}, {11.9, false}, {12, true}};
    long long expected = 0;
    for (const Step& step : steps) {
        engine::Clock::setWallTimeForTest(t + step.at);
        const std::string before = Stored("GlobalData");
        Save()->AddMoney(10, true);
        expected += 10;
        EXPECT_EQ(Save()->GetMoney(), expected) << step.at;
        EXPECT_EQ(Stored("GlobalData") != before, step.stored) << "at +" << step.at;
    }
    // One event for each of the seven steps, also for the four that did not store.
    EXPECT_EQ(m_events.names.size(), 7u);
    EXPECT_EQ(Record()->m_llRunMoneyEarned, 70);
    // The held-back money goes out with the next store.
    Save()->AddTicket(1);
    Save()->ResetForTest();
    Save()->Create();
    EXPECT_EQ(Save()->GetMoney(), 70);
}

TEST_F(SaveMoneyTest, RunMoneyOnlyWithTheRunFlagAndAClockSetBackStores) {
    const double t = engine::Clock::kTestWallTime;
    engine::Clock::setWallTimeForTest(t);
    Save()->Create();
    // Without the run flag the amount goes to the balance but not to the run's earnings, the
    // figure kept for the reset.
    Save()->AddMoney(100, false);
    EXPECT_EQ(Record()->m_llRunMoneyEarned, 0);
    EXPECT_EQ(Save()->GetMoney(), 100);

    // An hour back makes the gap negative. Waiting for it to pass five again would hold back
    // stores for over an hour, so a clock set back stores at once.
    engine::Clock::setWallTimeForTest(t - 3600);
    const std::string before = Stored("GlobalData");
    Save()->AddMoney(5, true);
    EXPECT_NE(Stored("GlobalData"), before);
    // Two seconds after the store at t - 3600, so the usual wait applies again.
    engine::Clock::setWallTimeForTest(t - 3598);  // counted again from the new time
    const std::string after = Stored("GlobalData");
    Save()->AddMoney(5, true);
    EXPECT_EQ(Stored("GlobalData"), after);
}

using SaveLevelTest = SaveDataTest;

TEST_F(SaveLevelTest, EachLevelStoresTellsAndReports) {
    Save()->Create();
    // Ties each raising method to the event it sends, the key it reports under, the record field
    // it changes and the level expected after one raise. Fields expected at "0" start from -1, the
    // others from 0.
    struct Case {
        void (SaveDataCenter::*raise)();
        const char* event;
        const char* key;
        int32_t sGlobalData::*field;
        const char* level;
    };
    const Case cases[] = {
        {&SaveDataCenter::AddSceneLevel, EVENT_SCENE_LEVEL_CHANGE, "scene", &sGlobalData::m_nSceneLevel, "1"},
        {&SaveDataCenter::AddBoxLevel, EVENT_BOX_LEVEL_CHANGE, "box", &sGlobalData::m_nBoxLevel, "1"},
        {&SaveDataCenter::AddClickLevel, EVENT_CLICK_LEVEL_CHANGE, "click", &sGlobalData::m_nClickPowerLevel,
         "1"},
        {&SaveDataCenter::AddAutoClickLevel, EVENT_AUTO_CLICK_LEVEL_CHANGE, "autoclick",
         &sGlobalData::m_nAutoClickLevel, "0"},
        {&SaveDataCenter::AddCollectorLevel, EVENT_COLLECTOR_LEVEL_CHANGE, "collector",
         &sGlobalData::m_nCollectorLevel, "0"},
        {&SaveDataCenter::AddMaxSceneCoinNumLevel, EVENT_MAX_SCENE_COIN_NUM_LEVEL_CHANGE, "maxCoin",
         &sGlobalData::m_nMaxSceneCoinLevel, "1"},
    };
    for (const Case& c : cases) {
        // Events and reports are cleared for each row, because the checks below expect exactly one
        // of each.
        m_events = EventLog();
        Listen({c.event});
        AnalyticsManager::GetInstance()->ClearForTest();
        const std::string before = Stored("GlobalData");
        (Save()->*c.raise)();
        EXPECT_EQ(std::to_string(Record()->*c.field), c.level) << c.key;
        EXPECT_NE(Stored("GlobalData"), before) << c.key;
        EXPECT_EQ(m_events.names, std::vector<std::string>{c.event});
        ASSERT_EQ(Analytics().size(), 1u);
        EXPECT_EQ(Analytics()[0].m_strName, "upgradeTech");
        EXPECT_EQ(Analytics()[0].m_mapParams, (std::map<std::string, std::string>{{c.key, c.level}}));
        // Takes the row's listener away, so a later row's log holds its own event alone.
        engine::Director::getInstance()->getEventDispatcher()->removeCustomEventListeners(c.event);
    }
}

TEST_F(SaveLevelTest, TicketsStoreAndTell) {
    Save()->Create();
    Listen({EVENT_TICKET_CHANGE});
    Save()->AddTicket(3);
    // Spending goes through the same call with a negative amount; it stores and tells like a gain
    // but sends no report.
    Save()->AddTicket(-1);
    EXPECT_EQ(Save()->GetTicket(), 2);
    EXPECT_EQ(m_events.names.size(), 2u);
    EXPECT_TRUE(Analytics().empty());
}

using SaveTechTest = SaveDataTest;

TEST_F(SaveTechTest, UpgradedCountsSealsAndCosts) {
    Save()->Create();
    // A level of -1 means not yet bought, so the count is the level plus one.
    EXPECT_EQ(Save()->GetTechUpgradedNum(1), 0);  // -1 + 1
    EXPECT_EQ(Save()->GetTechUpgradedNum(9), 0);
    EXPECT_EQ(Save()->GetTechUpgradedNum(5), 0);

    // The first item of the scene is open even though it asks for upgrades before it.
    EXPECT_TRUE(Save()->IsTechUnSeal(2));
    EXPECT_FALSE(Save()->IsTechUnSeal(3));  // needs one box upgrade
    EXPECT_FALSE(Save()->IsTechUnSeal(6));  // not in the scene

    // 249 and 250 lie on either side of the price of tech 2, so having exactly the price is
    // enough.
    Save()->GetGlobalData(false)->m_llMoney = 249;
    EXPECT_FALSE(Save()->IsTechUpgradable(2));
    Save()->GetGlobalData(false)->m_llMoney = 250;
    EXPECT_TRUE(Save()->IsTechUpgradable(2));
    // Opens tech 3, which asks for one box upgrade, and also raises tech 2, whose level is the box
    // level.
    Save()->AddBoxLevel();
    EXPECT_TRUE(Save()->IsTechUnSeal(3));
    Save()->AddBoxLevel();
    // With far more money than needed, the refusals below cannot come from the price.
    Save()->GetGlobalData(false)->m_llMoney = 1000000;
    EXPECT_FALSE(Save()->IsTechUpgradable(2));  // at the top level
    EXPECT_FALSE(Save()->IsTechUpgradable(7));  // no angel levels
    EXPECT_FALSE(Save()->IsTechUpgradable(0));
}

using SaveBaseTest = SaveDataTest;

TEST_F(SaveBaseTest, UnlockOnceWithEventAndReport) {
    Save()->Create();
    // The last argument is how many ints to copy from the event's data; here it is the base id.
    Listen({EVENT_BASE_UNLOCK}, 1);
    Save()->UnlockBase(7);
    Save()->UnlockBase(7);
    Save()->UnlockBase(3);
    EXPECT_EQ(m_events.payloads, (std::vector<std::vector<int>>{{7}, {3}}));
    ASSERT_EQ(Analytics().size(), 2u);
    // The number in the report's name is how many bases are unlocked, not the base: this one is
    // for base 3, the second unlocked.
    EXPECT_EQ(Analytics()[1].m_strName, "unlockBase2");
    EXPECT_EQ(Analytics()[1].m_mapParams, (std::map<std::string, std::string>{{"temp", "temp"}}));
    EXPECT_TRUE(Save()->IsBaseUnlock(3));
    EXPECT_EQ(Save()->GetBaseUnlockNum(), 2);

    // Bases 7 and 3 hold two of the 18 slots, so ids 100 to 115 fill the other 16 and 116 is the
    // first one turned away.
    for (int id = 100; id < 120; ++id) Save()->UnlockBase(id);
    EXPECT_EQ(Save()->GetBaseUnlockNum(), 18);
    EXPECT_FALSE(Save()->IsBaseUnlock(116));  // no free slot left
}

TEST_F(SaveBaseTest, LockAndUnlockQuietly) {
    Save()->Create();
    Listen({EVENT_BASE_UNLOCK});
    Save()->SetBaseLockDontSendEvent(5, false);
    // Unlocking again must not take a second slot, or the count would be 2 and one lock would not
    // clear the base.
    Save()->SetBaseLockDontSendEvent(5, false);
    EXPECT_EQ(Save()->GetBaseUnlockNum(), 1);
    Save()->SetBaseLockDontSendEvent(5, true);
    EXPECT_FALSE(Save()->IsBaseUnlock(5));
    EXPECT_TRUE(m_events.names.empty());
    EXPECT_TRUE(Analytics().empty());
}

TEST_F(SaveBaseTest, NoneIsNeverUnlocked) {
    Save()->Create();
    Listen({EVENT_BASE_UNLOCK, EVENT_TOWER_UNLOCK});
    // Free slots hold 0 (bases) and -1 (towers): those values name no base and no tower.
    EXPECT_FALSE(Save()->IsBaseUnlock(0));
    EXPECT_FALSE(Save()->IsTowerUnlocked(-1));
    EXPECT_FALSE(Save()->IsTowerUnlocked(0));
    Save()->UnlockBase(0);
    Save()->UnlockTower(-1);
    Save()->SetBaseLockDontSendEvent(-3, false);
    EXPECT_EQ(Save()->GetBaseUnlockNum(), 0);
    EXPECT_TRUE(m_events.names.empty());
    // Slot 1 is free in a fresh record and must still hold -1 after the refused UnlockTower(-1).
    EXPECT_EQ(Record()->m_arrUnlockedTowerID[1], -1);
}

using SaveTowerTest = SaveDataTest;

TEST_F(SaveTowerTest, UnlockTowerAndTheFullList) {
    Save()->Create();
    std::vector<int> unlockedIDs;
    // This event carries a sTowerInfo rather than plain ints, so the test listens itself and keeps
    // the id.
    engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        EVENT_TOWER_UNLOCK, [&](engine::EventCustom* event) {
            unlockedIDs.push_back(static_cast<sTowerInfo*>(event->getUserData())->id);
        });
    EXPECT_TRUE(Save()->IsTowerUnlocked(101));
    EXPECT_TRUE(Save()->IsTowerUnlockedByType(1));
    EXPECT_FALSE(Save()->IsTowerUnlockedByType(6));
    EXPECT_FALSE(Save()->IsTowerUnlockedByType(99));
    // 101 is unlocked from the start, so this call sends no event and no report; the checks below
    // see 601 alone.
    Save()->UnlockTower(101);
    Save()->UnlockTower(601);
    EXPECT_TRUE(Save()->IsTowerUnlockedByType(6));
    EXPECT_EQ(unlockedIDs, std::vector<int>{601});
    ASSERT_EQ(Analytics().size(), 1u);
    EXPECT_EQ(Analytics()[0].m_mapParams, (std::map<std::string, std::string>{{"towerID", "601"}}));

    // Towers 101 and 601 plus these 30 fill the 32 slots. With the event for 601 that makes 31
    // events and 31 reports.
    for (int id = 1; id <= 30; ++id) Save()->UnlockTower(id);
    const std::string before = Stored("GlobalData");
    Save()->UnlockTower(77);  // all 32 slots taken
    EXPECT_FALSE(Save()->IsTowerUnlocked(77));
    EXPECT_EQ(unlockedIDs.size(), 31u);
    EXPECT_EQ(Analytics().size(), 31u);
    EXPECT_EQ(Stored("GlobalData"), before);
    // A full list is refused without an event, a report or a store; the log line is the trace it
    // leaves.
    ASSERT_FALSE(logCapture.lines().empty());
    EXPECT_NE(logCapture.lines().back().find("UnlockTower 77"), std::string::npos);
}

TEST_F(SaveTowerTest, NumTowerStock) {
    Save()->Create();
    // Clipped to the maximum of 18, yet the call still returns true. Taking one away then leaves
    // 17, the same for every tower of type 16.
    EXPECT_TRUE(Save()->AddNumTowerNumByType(16, 25));
    EXPECT_EQ(Save()->GetNumTowerMaxNumByType(16), 18);
    EXPECT_TRUE(Save()->IsNumTowerIsMaxByType(16));
    EXPECT_TRUE(Save()->AddNumTowerNumByType(16, -1));
    EXPECT_EQ(Save()->GetNumTowerMaxNum(1602), 17);
    EXPECT_FALSE(Save()->IsNumTowerIsMax(1601));

    EXPECT_FALSE(Save()->AddNumTowerNum(101, 1));  // not a num tower
    EXPECT_FALSE(Save()->AddNumTowerNum(9999, 1));
    EXPECT_EQ(Save()->GetNumTowerMaxNum(9999), 0);
    EXPECT_EQ(Save()->GetNumTowerMaxNumByType(5), 0);

    Save()->SetTowerInfo(1, 1601, engine::Vec2(0, 1), 0, 0, nullptr);
    Save()->SetTowerInfo(2, 1602, engine::Vec2(0, 1), 0, 0, nullptr);
    Save()->SetTowerInfo(3, 101, engine::Vec2(0, 1), 0, 0, nullptr);
    // Towers 1601 and 1602 share type 16, so asking about either one counts both placed towers;
    // 101 counts for type 1.
    EXPECT_EQ(Save()->GetNumTowerCurNum(1601), 2);
    EXPECT_EQ(Save()->GetNumTowerCurNumByType(1), 1);
    EXPECT_EQ(Save()->GetNumTowerCurNum(9999), 0);

    // Type 16 holds the first slot and these 31 types take the rest, so type 200 finds none free.
    for (int type = 100; type < 131; ++type) ASSERT_TRUE(Save()->AddNumTowerNumByType(type, 1));
    EXPECT_FALSE(Save()->AddNumTowerNumByType(200, 1));  // all 32 slots hold a type
    const std::vector<int>& types = Save()->GetAllNumTower();
    ASSERT_EQ(types.size(), 32u);
    EXPECT_EQ(types[0], 16);
}

TEST_F(SaveTowerTest, PlacingTellsOnlyWhenTheTowerChanges) {
    Save()->Create();
    // The three ints are the base, the tower before and the tower after, with 0 for no tower.
    Listen({EVENT_TOWER_CHANGE, EVENT_TOWER_CHANGE_CONTEXT}, 3);
    sTowerSaveInfo::sWordParam word{5};
    EXPECT_EQ(Save()->SetTowerInfoDontSendEvent(2, 601, engine::Vec2(0, 1), 0, 0, &word), 0);
    EXPECT_EQ(Save()->GetTowerInfoByBaseID(2)->m_nSaveType, 1);  // the tower row's save type
    EXPECT_EQ(Save()->GetTowerInfoByBaseID(2)->m_sWordParam.m_nWordIndex, 5);
    EXPECT_TRUE(m_events.names.empty());

    Save()->SetTowerInfo(3, 101, engine::Vec2(0, 1), 0, 0, nullptr);
    const std::string before = Stored("TowerData");
    // The tower stays the same, so the change is stored but no event is sent: the event list below
    // has no entry for it.
    Save()->SetTowerInfo(3, 101, engine::Vec2(1, 0), 0, 0, nullptr);  // a new aim only
    EXPECT_NE(Stored("TowerData"), before);
    // Tower id 0 clears the base, and the event gives 101 as the tower before and 0 after.
    Save()->SetTowerInfo(3, 0, engine::Vec2(0, 1), 0, 0, nullptr);
    EXPECT_EQ(Save()->GetTowerInfoByBaseID(3), nullptr);

    // A copy, so the delay reaches the centre through the call below and not by editing its own
    // entry.
    sTowerSaveInfo replaced = *Save()->GetTowerInfoByBaseID(2);
    replaced.m_fStartDelay = 2;
    Save()->SetTowerInfoByBaseID(2, &replaced);  // same tower: still told
    Save()->SetTowerInfoByBaseID(9, &replaced);  // no tower there: nothing
    EXPECT_EQ(m_events.names,
              (std::vector<std::string>{EVENT_TOWER_CHANGE, EVENT_TOWER_CHANGE, EVENT_TOWER_CHANGE_CONTEXT}));
    EXPECT_EQ(m_events.payloads, (std::vector<std::vector<int>>{{3, 0, 101}, {3, 101, 0}, {2, 601, 601}}));
    EXPECT_FLOAT_EQ(Save()->GetTowerInfoByBaseID(2)->m_fStartDelay, 2.0f);
}

TEST_F(SaveTowerTest, FormationsUseTheirOwnKey) {
    Save()->Create();
    EXPECT_TRUE(Save()->LoadFormation(2).empty());
    std::map<int, sTowerSaveInfo> layout;
    layout[5].m_nTowerID = 102;
    layout[1].m_nSaveType = 1;
    layout[1].m_nTowerID = 601;
    EXPECT_TRUE(Save()->SaveFormation(2, layout));

    std::string payload;
    const std::string stored = Stored("formation2");
    // A formation is wrapped with a key other than kSaveKey, so opening it with that key must fail
    // on the digest.
    EXPECT_FALSE(SaveEnvelope::Unwrap(stored.data(), static_cast<int>(stored.size()), kSaveKey, payload));
    const std::map<int, sTowerSaveInfo>& loaded = Save()->LoadFormation(2);
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded.at(1).m_nTowerID, 601);

    std::string damaged = stored;
    damaged[40] ^= 1;
    SetStored("formation2", damaged);
    // A damaged formation reads like one that was never saved: an empty layout.
    EXPECT_TRUE(Save()->LoadFormation(2).empty());
    Save()->CleanFormation(2);
    EXPECT_FALSE(IsStored("formation2"));
}

using SaveResetTest = SaveDataTest;

TEST_F(SaveResetTest, PrizeThenAFreshRunKeepingWhatLasts) {
    Save()->Create();
    // The checks after ResetData read through this same pointer, so the reset has to rework the
    // live record in place.
    sGlobalData* record = Save()->GetGlobalData(false);
    record->m_llMoney = 999;
    record->m_llRunMoneyEarned = 499;
    record->m_nTicket = 5;
    record->m_nSceneLevel = 1;
    record->m_arrUnlockedBaseID[0] = 4;
    record->m_nCollectorLevel = 2;
    record->m_fAngleWaitTime = 3;
    record->m_arrItemID[1] = 7;
    record->m_nBossStage = 3;
    record->m_nBestBossStage = 5;
    record->m_nEnergyUnitNum = 4;
    record->m_nGuidStep = 2200;
    // The fields above were set directly in memory; this writes them to the store.
    Save()->SaveGlobalData(record, true);
    Save()->UnlockTower(601);
    Save()->AddNumTowerNumByType(16, 3);
    Save()->SetTowerInfo(2, 101, engine::Vec2(0, 1), 0, 0, nullptr);
    Save()->SetTowerNew(601, true);
    // Drops the report sent by UnlockTower, so the one counted below is the reset's.
    AnalyticsManager::GetInstance()->ClearForTest();

    Save()->ResetData();
    // The prize adds 50 tickets to the 5 already held. It depends on what the run earned, so it
    // has to be worked out before that amount goes back to 0.
    EXPECT_EQ(record->m_nTicket, 55);
    EXPECT_FLOAT_EQ(record->m_fMoneyBonusPer, 0.1f);
    EXPECT_FLOAT_EQ(record->m_fDamageBonusPer, 0.2f);
    EXPECT_EQ(record->m_llMoney, 0);
    EXPECT_EQ(record->m_llRunMoneyEarned, 0);
    EXPECT_EQ(record->m_nSceneLevel, 0);
    EXPECT_EQ(Save()->GetBaseUnlockNum(), 0);
    EXPECT_EQ(record->m_nCollectorLevel, -1);
    EXPECT_FLOAT_EQ(record->m_fAngleWaitTime, 9999.0f);
    EXPECT_EQ(record->m_arrItemID[1], 0);
    EXPECT_EQ(record->m_nBossStage, -1);
    // The run reached stage 3, below the best of 5, so the best stays while the run's own stage
    // returns to -1.
    EXPECT_EQ(record->m_nBestBossStage, 5);  // never goes down
    EXPECT_EQ(record->m_nResetCount, 1);
    // From here on come the things that outlast a run: energy units, guide step, unlocked towers
    // and num tower stock. Placed towers and new-tower flags are cleared.
    EXPECT_EQ(record->m_nEnergyUnitNum, 4);
    EXPECT_EQ(record->m_nGuidStep, 2200);
    EXPECT_TRUE(Save()->IsTowerUnlocked(601));
    EXPECT_EQ(Save()->GetNumTowerMaxNumByType(16), 3);
    EXPECT_TRUE(Save()->GetAllTowerInfo().empty());
    EXPECT_TRUE(Save()->GetAllNewTowerID().empty());
    EXPECT_FALSE(IsStored("NewTowerIDs"));
    ASSERT_EQ(Analytics().size(), 1u);
    EXPECT_EQ(Analytics()[0].m_strName, "resetGame");
    EXPECT_EQ(Analytics()[0].m_mapParams, (std::map<std::string, std::string>{{"num", "1"}}));

    // What was stored is the reset run.
    Save()->ResetForTest();
    Save()->Create();
    EXPECT_EQ(Save()->GetTicket(), 55);
    EXPECT_TRUE(Save()->GetAllTowerInfo().empty());
}

TEST_F(SaveResetTest, BelowTheFirstRowNoPrizeAndTheBestStageRises) {
    Save()->Create();
    sGlobalData* record = Save()->GetGlobalData(false);
    record->m_llRunMoneyEarned = 99;
    record->m_nBossStage = 4;
    record->m_nBestBossStage = 2;
    Save()->ResetData();
    EXPECT_EQ(record->m_nTicket, 0);
    EXPECT_FLOAT_EQ(record->m_fMoneyBonusPer, 0.0f);
    // Stage 4 beats the old best of 2, so it is copied over before the run's stage is cleared. The
    // reset is counted even though no prize was given.
    EXPECT_EQ(record->m_nBestBossStage, 4);
    EXPECT_EQ(record->m_nResetCount, 1);
}

using SaveNewTowerTest = SaveDataTest;

TEST_F(SaveNewTowerTest, FlagsAndTheirStoredText) {
    Save()->Create();
    // The fallback text tells a missing entry apart from one stored as empty text.
    auto text = [] { return engine::UserDefault::getInstance()->getStringForKey("NewTowerIDs", "<none>"); };
    Save()->SetTowerNew(5, false);
    EXPECT_FALSE(IsStored("NewTowerIDs"));
    Save()->SetTowerNew(203, true);
    Save()->SetTowerNew(101, true);
    // Ids are stored in rising order, whatever order they were flagged in.
    EXPECT_EQ(text(), "101,203");
    EXPECT_EQ(Save()->GetAllNewTowerID(), (std::vector<int>{101, 203}));
    Save()->SetTowerNew(203, false);
    EXPECT_EQ(text(), "101");
    EXPECT_FALSE(Save()->IsTowerNew(203));
    // Clearing the last flag removes the entry instead of storing empty text.
    Save()->SetTowerNew(101, false);
    EXPECT_FALSE(IsStored("NewTowerIDs"));

    // This list is plain text without an envelope, so bad parts are dropped one by one: x is no
    // number, -3 and 0 are not positive, and 7 and 12 remain.
    engine::UserDefault::getInstance()->setStringForKey("NewTowerIDs", "7,x,-3,0,12");
    Save()->ResetForTest();
    Save()->Create();
    EXPECT_EQ(Save()->GetAllNewTowerID(), (std::vector<int>{7, 12}));
}

}  // namespace
