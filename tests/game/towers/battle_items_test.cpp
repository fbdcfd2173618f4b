/*
 * Checks the three battle items, from their config rows through unlocking and use to the end of
 * their effects. An item must first be unlocked in the player record and then be given its use for
 * the stage; using it spends that use, starts the cooldown and puts a live item into the scene.
 * The manager lists live items by thing id, so the tests fetch the object from the scene to look
 * at its towers, flight or drones. Time moves in steps of 1/64 s, which turns the seconds in the
 * rows into exact step counts.
 */
#include <memory>

#include "../bullets/bullet_test_support.h"
#include "boss/boss.h"
#include "boss/boss_manager.h"
#include "data/config_record_rules.h"
#include "tower_test_support.h"
#include "world/bullets/bullet_satellite.h"
#include "world/item_manager.h"
#include "world/items/item_attack_inc.h"
#include "world/items/item_lock_time.h"
#include "world/items/item_satellite.h"

using engine::Vec2;

namespace {

// Two levels of each item type (ids 1-6, the level-2 rows listed first), row 7 of type 5 and row 8 of type 0
// level 3. The attack-speed item boosts 3 towers by 0.5 for 2 s; the lock item flies at 6400 px/s and locks
// for 1 s; the satellite item releases 3 drones of row 18.
const char* const kItems = R"(
    <item id="2" type="0" level="2" time="2" cd="20" num="3" attackSpeedIncPer="0.5" res="TowerFlash" icon="I0"/>
    <item id="1" type="0" level="1" time="2" cd="20" num="3" attackSpeedIncPer="0.5" res="TowerFlash" icon="I0"/>
    <item id="4" type="1" level="2" time="1" cd="30" res="TowerFlash,TowerFlash,TowerFlash" speed="6400"/>
    <item id="3" type="1" level="1" time="1" cd="30" res="TowerFlash,TowerFlash" speed="6400"/>
    <row id="6" type="2" level="2" cd="30" num="3" satelliteBulletID="18" standByHeight="500"/>
    <row id="5" type="2" level="1" cd="30" num="2" satelliteBulletID="18" standByHeight="500"/>
    <item id="7" type="5" level="1" time="3"/>
    <item id="8" type="0" level="3" time="2" cd="20"/>)";

// A boss that counts the fight-timer calls of the time lock.
// A boss without a boss record: only its linger-time pauses are counted.
class CountingBoss : public Boss {
public:
    using Thing::init;
    static CountingBoss* create() { return engine::create<CountingBoss>(); }
    // Both overrides leave out the base call, so the counters are the only effect a time lock has
    // on this boss.
    void PauseLingerTime() override { ++pauses; }
    void ResmueLingerTime() override { ++resumes; }
    int pauses = 0;
    int resumes = 0;
};

}  // namespace

// Starts each test with the item rows above loaded, nothing unlocked and no uses given.
class BattleItemsTest : public TowerTest {
protected:
    void SetUp() override {
        TowerTest::SetUp();
        // The tables are written before the loads below, which read them. Bullet 18 is the drone
        // that the satellite rows name, and it fires bullet 1.
        SetTable("ItemConfig.xml", kItems);
        SetTable("BulletConfig.xml", R"(
            <bullet id="1" type="1" res="" speed="0" collider="5" damage="1"/>
            <bullet id="18" type="18" res="sat" attackCD="0.5" speed="200" distanceToCircleEdge="20" time="10"
                    fireBulletID="1" idlePosStayTime="0.5" findNextTargetTime="3"/>)");
        ASSERT_TRUE(DataCenter::GetInstance()->LoadBulletConfig(false));
        items = ItemManager::GetInstance();
        ASSERT_TRUE(items->Create());
    }

    // Owns row id in the record and starts a boss stage's uses.
    void Own(int id) {
        // Both calls are needed: unlocking only records the row, and CanUseItem stays false until
        // the uses are restored.
        ASSERT_TRUE(items->UnlockItem(id));
        items->RestoreItemNum();
    }

    // Returns the first live item of the asked class, or null when there is none. The cast skips
    // live items of other classes.
    template <class Item>
    Item* LiveItem() {
        for (auto& entry : items->GetLiveItems()) {
            if (auto* item = dynamic_cast<Item*>(scene->GetThing(entry.first))) return item;
        }
        return nullptr;
    }

    ItemManager* items = nullptr;
};

TEST_F(BattleItemsTest, RowsReadTheirTypesParametersFirstLevelsAndNextLevels) {
    const sItemInfo* speed = items->GetItemInfo(1);
    ASSERT_NE(speed, nullptr);
    const auto* boost = speed->GetParam<sItemInfo::sAttackIncParamInfo>();
    ASSERT_NE(boost, nullptr);
    EXPECT_FLOAT_EQ(boost->m_fAttackSpeedIncPer, 0.5f);
    EXPECT_EQ(boost->m_nNum, 3);
    // Row 8 gives no attackSpeedIncPer, and the value then reads as 1.
    EXPECT_FLOAT_EQ(items->GetItemInfo(8)->GetParam<sItemInfo::sAttackIncParamInfo>()->m_fAttackSpeedIncPer,
                    1.0f);
    // Two effects of three: the end effect is an empty id.
    const auto* lock = items->GetItemInfo(3)->GetParam<sItemInfo::sLockTimeParamInfo>();
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->m_strLockRes, "TowerFlash");
    EXPECT_EQ(lock->m_strEndRes, "");
    // Any element name is a row; a type outside 0..2 keeps its row but has no parameters.
    EXPECT_NE(items->GetItemInfo(6)->GetParam<sItemInfo::sSatelliteParamInfo>(), nullptr);
    // Row 7 can be looked up, but without parameters no item can be created from it. Id 99 has no
    // row at all and ends in the same null.
    ASSERT_NE(items->GetItemInfo(7), nullptr);
    EXPECT_EQ(items->GetItemInfo(7)->m_pParam, nullptr);
    EXPECT_EQ(items->CreateItem(7), nullptr);
    EXPECT_EQ(items->CreateItem(99), nullptr);

    EXPECT_TRUE(items->UnLockNextLevelItem(ITEM_ATTACK_INC));  // the level-1 row, though listed second
    EXPECT_EQ(items->GetCurLevelItem(ITEM_ATTACK_INC), 1);
    // With level 1 owned this call refuses, although the line below reports id 2 as next. A higher
    // level goes through UnlockItem with its id.
    EXPECT_FALSE(items->UnLockNextLevelItem(ITEM_ATTACK_INC));
    EXPECT_EQ(items->GetNextLevelID(ITEM_ATTACK_INC), 2);
    ASSERT_TRUE(items->UnlockItem(8));
    // Row 8 is the highest level of its type, and 0 means that no level follows.
    EXPECT_EQ(items->GetNextLevelID(ITEM_ATTACK_INC), 0);
}

TEST_F(BattleItemsTest, AReloadKeepsCooldownAndIconAndABrokenFileFails) {
    // Every value differs from the loaded row, so each check tells whether the reload took the new
    // one: time and num change, cooldown and icon stay.
    SetTable("ItemConfig.xml", R"(<item id="1" type="0" level="1" time="9" cd="99" icon="new" num="1"/>)");
    ASSERT_TRUE(items->LoadItemConfig(true));
    const sItemInfo* row = items->GetItemInfo(1);
    EXPECT_FLOAT_EQ(row->m_fTime, 9);
    EXPECT_FLOAT_EQ(row->m_fCD, 20);
    EXPECT_EQ(row->m_strIcon, "I0");
    EXPECT_EQ(row->GetParam<sItemInfo::sAttackIncParamInfo>()->m_nNum, 1);
    // The element is cut off in the middle, so the XML cannot be parsed and the load has to report
    // failure.
    SetFile("Config/ItemConfig.xml", "<root><item");
    EXPECT_FALSE(items->LoadItemConfig(true));
}

TEST_F(BattleItemsTest, UsesComeWithAStageAndCooldownsRunInTheScheduledStep) {
    ASSERT_TRUE(items->UnlockItem(1));
    EXPECT_FALSE(items->CanUseItem(ITEM_ATTACK_INC));  // owned, but no stage has started
    items->RestoreItemNum();
    // A use takes effect at once: the count drops to 0 and the full 20 s of cooldown start.
    ASSERT_TRUE(items->UseItem(ITEM_ATTACK_INC));
    EXPECT_EQ(items->GetItemNum(ITEM_ATTACK_INC), 0);
    EXPECT_FLOAT_EQ(items->GetItemCDLeft(ITEM_ATTACK_INC), 20);
    EXPECT_FALSE(items->UseItem(ITEM_ATTACK_INC));
    items->Update(0.5f);
    EXPECT_FLOAT_EQ(items->GetItemCDLeft(ITEM_ATTACK_INC), 19.5f);
    // A paused manager ignores the time passed to Update, so the cooldown stands at 19.5 until it
    // is resumed.
    items->Pause();
    items->Update(0.5f);
    EXPECT_FLOAT_EQ(items->GetItemCDLeft(ITEM_ATTACK_INC), 19.5f);
    items->Resmue();
    // 64 steps are one second, taking 19.5 to about 18.5. The manager counts in 0.2 s pieces, so
    // the result can be off by up to one piece, hence the tolerance of 0.21.
    step(64);  // the manager's own 0.2 s step
    EXPECT_NEAR(items->GetItemCDLeft(ITEM_ATTACK_INC), 18.5f, 0.21f);
    // Clearing the items also ends the cooldown, not just the things in the scene.
    items->RemoveAllItemThing();
    EXPECT_FLOAT_EQ(items->GetItemCDLeft(ITEM_ATTACK_INC), 0);
    EXPECT_TRUE(items->GetLiveItems().empty());
}

TEST_F(BattleItemsTest, ATypeOutsideTheThreeIsNoItemAndWritesNothing) {
    // Uses are handed out first, so a refusal below comes from the type and not from a stage that
    // has not begun.
    items->RestoreItemNum();
    for (int type : {-1, 3, 5}) {
        SCOPED_TRACE(type);
        EXPECT_FALSE(items->CanUseItem(type));
        EXPECT_FALSE(items->UseItem(type));
        EXPECT_FALSE(items->UnLockNextLevelItem(type));
        EXPECT_EQ(items->GetCurLevelItem(type), 0);
        EXPECT_EQ(items->GetItemNum(type), 0);
        EXPECT_EQ(items->GetItemCDLeft(type), 0);
        EXPECT_EQ(items->GetNextLevelID(type), 0);
    }
    EXPECT_FALSE(items->UnlockItem(7));  // a row of type 5
    EXPECT_FALSE(items->IsItemlock(7));
    // None of the refused calls may have written into the slot of a real type.
    for (int type = 0; type < 3; ++type) EXPECT_EQ(Record()->m_arrItemID[type], 0);
}

TEST_F(BattleItemsTest, UnlockingStoresOnlyAHigherLevel) {
    ASSERT_TRUE(items->UnlockItem(8));
    EXPECT_FALSE(items->UnlockItem(2));  // level 2 while level 3 is owned
    EXPECT_EQ(Record()->m_arrItemID[ITEM_ATTACK_INC], 8);
    // Read the result against the name: it is true for level 2, which the owned level 3 covers,
    // and false for id 3, whose type has nothing unlocked yet.
    EXPECT_TRUE(items->IsItemlock(2));
    EXPECT_FALSE(items->IsItemlock(3));
    ASSERT_TRUE(items->UnlockItem(3));
    // Written through: a reload of the stored record finds it.
    SaveDataCenter::GetInstance()->ResetForTest();
    ASSERT_TRUE(SaveDataCenter::GetInstance()->Create());
    EXPECT_EQ(items->GetCurLevelItem(ITEM_LOCK_TIME), 3);
    // The record rules know the ids by type.
    EXPECT_TRUE(ConfigRecordRules().IsItemID(ITEM_LOCK_TIME, 3));
    // Id 3 exists but belongs to the lock type, so it is no valid attack-speed id; 99 fails for
    // want of a row.
    EXPECT_FALSE(ConfigRecordRules().IsItemID(ITEM_ATTACK_INC, 3));
    EXPECT_FALSE(ConfigRecordRules().IsItemID(ITEM_ATTACK_INC, 99));
}

TEST_F(BattleItemsTest, AttackSpeedBoostsEveryTowerWhenFewerThanItsCountAndRestoresThem) {
    TowerBase* first = AddTower(1, Vec2(300, 200));
    TowerBase* second = AddTower(2, Vec2(600, 200));
    // The bubble is there to show that using the item also destroys boss bubbles, at once and
    // without a step.
    FakeBossThing* bubble = FakeBossThing::create(BOSS_THING_BUBBLE);
    SubLayer(MAIN_LAYER_BOSS)->addChild(bubble);
    step(1);
    Own(1);
    ASSERT_TRUE(items->UseItem(ITEM_ATTACK_INC));
    auto* item = LiveItem<ItemAttackInc>();
    ASSERT_NE(item, nullptr);
    // Row 1 asks for 3 towers and only 2 stand, so both are taken and the missing third is no
    // error.
    EXPECT_EQ(item->GetBoostedTowers().size(), 2u);
    for (TowerBase* tower : {first, second}) {
        EXPECT_FLOAT_EQ(tower->GetIncreaseAttackSpeedPer(), 0.5f);
        EXPECT_TRUE(tower->HasItemType(ITEM_ATTACK_INC));
        EXPECT_FALSE(tower->HasItemType(ITEM_LOCK_TIME));
    }
    EXPECT_TRUE(bubble->IsDestroyed());
    // The boost lasts 2 s, which is 128 steps, and one more step lets the item leave.
    step(2 * 64 + 1);
    EXPECT_TRUE(items->GetLiveItems().empty());
    for (TowerBase* tower : {first, second}) {
        EXPECT_FLOAT_EQ(tower->GetIncreaseAttackSpeedPer(), 0);
        EXPECT_FALSE(tower->HasItemType(ITEM_ATTACK_INC));
    }
}

TEST_F(BattleItemsTest, ASoldTowerLosesItsEffectAndTheEndOfAllRestoresAtOnce) {
    TowerBase* kept = AddTower(1, Vec2(300, 200));
    TowerBase* sold = AddTower(2, Vec2(600, 200));
    // Keeps the tower object alive after it leaves the scene, because its boost is read at the
    // end; the release on the last line pairs with this.
    sold->retain();
    step(1);
    Own(1);
    ASSERT_TRUE(items->UseItem(ITEM_ATTACK_INC));
    auto* item = LiveItem<ItemAttackInc>();
    ASSERT_NE(item, nullptr);
    sold->removeFromParent();
    step(1);
    EXPECT_EQ(item->GetBoostedTowers().count(sold->GetID()), 0u);
    // Ends the item well before its 2 s are over. The remaining tower must be back to 0 without
    // another step.
    items->RemoveAllItemThing();
    EXPECT_FLOAT_EQ(kept->GetIncreaseAttackSpeedPer(), 0);
    EXPECT_FLOAT_EQ(sold->GetIncreaseAttackSpeedPer(), 0.5f);  // left alone once gone
    sold->release();
}

TEST_F(BattleItemsTest, TheTimeLockStopsTheBossTimerOnlyOnceItsEffectArrives) {
    CountingBoss* boss = CountingBoss::create();
    SubLayer(MAIN_LAYER_BOSS)->addChild(boss);
    // The boss was put on the layer by hand, so it has to be entered in the manager's list by hand
    // too.
    BossManager::GetInstance()->GetAllBoss()[boss->GetID()] = true;
    step(1);
    Own(3);
    ASSERT_TRUE(items->UseItem(ITEM_LOCK_TIME));
    auto* item = LiveItem<ItemLockTime>();
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsFlying());
    // The lock is in use but its effect is still on the way, so the boss's timer has not been
    // paused.
    EXPECT_EQ(boss->pauses, 0);
    // About 900 px at 100 px a frame.
    ASSERT_TRUE(engine::testing::stepUntil([&] { return !item->IsFlying(); }, 20, kDt));
    EXPECT_EQ(boss->pauses, 1);
    EXPECT_EQ(item->GetEffect()->getPosition(), ItemLockTime::GetDestination());
    // The lock lasts 1 s, or 64 steps, counted from the arrival: after 60 it still holds, and
    // after 65 it has ended with a single resume.
    step(60);
    EXPECT_EQ(boss->resumes, 0);
    step(5);
    EXPECT_EQ(boss->resumes, 1);
    EXPECT_TRUE(items->GetLiveItems().empty());
}

TEST_F(BattleItemsTest, SatelliteDronesWaitAlongTheScreenAndTheItemEndsWithThem) {
    // Row 6 is level 2 and is unlocked without level 1 before it. Its num of 3 sets the drone
    // count.
    Own(6);
    ASSERT_TRUE(items->UseItem(ITEM_SATELLITE));
    auto* item = LiveItem<ItemSatellite>();
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->GetDrones().size(), 3u);
    std::vector<BulletSatellite*> drones;
    for (int id : item->GetDrones()) {
        drones.push_back(dynamic_cast<BulletSatellite*>(scene->GetThing(id)));
        ASSERT_NE(drones.back(), nullptr);
        // All drones start from one point and only spread out on the way to their waiting places.
        EXPECT_EQ(drones.back()->getPosition(), Vec2(386, 70));
    }
    // The drones need not arrive together, so the positions are compared only when every one of
    // them is waiting.
    ASSERT_TRUE(engine::testing::stepUntil(
        [&] {
            for (BulletSatellite* drone : drones)
                if (drone->GetState() != BulletSatellite::STATE_WAIT) return false;
            return true;
        },
        300, kDt));
    // Evenly spaced: a quarter, a half and three quarters of the screen's width.
    float width = engine::Director::getInstance()->getVisibleSize().width;
    // The height of 500 is the row's standByHeight. On a screen 800 wide the drones would wait at
    // 200, 400 and 600.
    for (int k = 0; k < 3; ++k) EXPECT_EQ(drones[k]->getPosition(), Vec2(width * (k + 1) / 4, 500));
    // Row 6 gives no time of its own; the item ends because its last drone is gone, which it
    // notices within two steps.
    for (int id : item->GetDrones()) static_cast<BulletBase*>(scene->GetThing(id))->OnDestroy();
    step(2);
    EXPECT_TRUE(items->GetLiveItems().empty());
}
