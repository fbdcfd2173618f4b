#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../world/world_test_support.h"
#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "app/game_world_layer.h"
#include "boss/boss_thing.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "effects/particle_manager.h"
#include "engine/app/director.h"
#include "engine/platform/file_utils.h"
#include "engine/testing/test_support.h"
#include "world/bullets/bullet_base.h"
#include "world/bullets/bullet_kinds.h"
#include "world/coin.h"
#include "world/collider_shape.h"

// A boss-side thing that records the damage it takes; a box of 40 x 40 around its position.
class FakeBossThing : public BossThing {
public:
    static FakeBossThing* create(int bossType = BOSS_THING_DEFAULT) {
        auto* thing = engine::create<FakeBossThing>();
        if (thing) thing->m_nBossType = bossType;
        return thing;
    }
    bool init() override {
        if (!Thing::init()) return false;
        AddCollider(ColliderBox::Create(engine::Rect(-20, -20, 40, 40)));
        return true;
    }
    int GetType() override { return THING_BOSS; }
    void OnHurt(int damage) override { hurts.push_back(damage); }
    bool CanAttack(int) override { return attackable; }
    int GetBossThingType() override { return m_nBossType; }

    std::vector<int> hurts;
    bool attackable = true;

private:
    int m_nBossType = BOSS_THING_DEFAULT;
};

// The battle scene of the world tests over tables of its own, 960 x 900 (ground 100) without bases: coins 1-3
// with life 10 each (coin 3 is the highest of a 1..3 chain), a box level whose coins run 1..3, a cap of 20
// coins, and the effects "Pic" (looping picture), "Once" (a two-frame effect of 0.25 s that removes itself)
// and "Mark" (the same with the frame event "hit" on its second frame). Bullet rows are set by each test. The
// world stays where the scene centres it, 120 px left of the screen.
class BulletTest : public WorldTest {
protected:
    void LoadTables() override {
        engine::FileUtils::getInstance()->setSearchRoots({std::string(IDLE_TEST_FIXTURES_DIR)});
        SetTable("SceneConfig.xml", R"(<scene src="" size="960,900" baseID="" groundHeight="100"/>)");
        SetTable("CoinConfig.xml", R"(
            <coin id="1" res="" money="10" life="10" radius="10" sound=""/>
            <coin id="2" res="" money="20" life="10" radius="10" sound=""/>
            <coin id="3" res="" money="40" life="10" radius="10" sound=""/>)");
        SetTable("MaxSceneCoinConfig.xml", R"(<scene><l num="20"/></scene>)");
        SetTable("BoxConfig.xml", R"(<scene><l coinMinLevel="1" coinMaxLevel="3"/></scene>)");
        SetTable("PositionConfig.xml", R"(<position id="1" pos="-50,0,0,50,50,0,0,-50"/>)");
        SetTable("ParticleConfig.xml", R"(
            <Particle id="Pic" type="fram"><Fram res="effects/spark.png"/></Particle>
            <Particle id="Once" type="fram" rate="0.125" loop="false" deleteSelf="true">
              <Fram res="effects/spark.png"/><Fram res="effects/spark.png"/></Particle>
            <Particle id="Mark" type="fram" rate="0.125" loop="false" deleteSelf="true">
              <Fram res="effects/spark.png"/><Fram res="effects/spark.png" event="hit"/></Particle>)");
        ASSERT_TRUE(ParticleManager::GetInstance()->Create("Config/ParticleConfig.xml"));
        DataCenter* tables = DataCenter::GetInstance();
        ASSERT_TRUE(tables->LoadSceneConfig(true));
        ASSERT_TRUE(tables->LoadCoinConfig(true));
        ASSERT_TRUE(tables->LoadMaxSceneCoinConfig(true));
        ASSERT_TRUE(tables->LoadBoxConfig(true));
        ASSERT_TRUE(tables->LoadPositionConfig(true));
    }

    void PlaceWorld() override {}

    // Replaces the bullet table with the given rows.
    static void SetBullets(const std::string& rows) {
        SetTable("BulletConfig.xml", rows);
        ASSERT_TRUE(DataCenter::GetInstance()->LoadBulletConfig(true));
    }

    // A coin of the 1..3 chain at a point, with the speed given, filed in the grid at once.
    Coin* AddCoin(engine::Vec2 at, int level = 1, engine::Vec2 speed = engine::Vec2::ZERO) {
        Coin* coin = Coin::create(level, 3);
        if (!coin) return nullptr;
        SubLayer(MAIN_LAYER_COIN)->addChild(coin);
        coin->setPosition(at);
        coin->SetSpeed(speed, true);
        scene->OnCoinMove(coin);
        return coin;
    }

    // Coins that stay where they are put: held (so they do not fall) once they have entered the world, which
    // takes one frame.
    std::vector<Coin*> AddStillCoins(const std::vector<engine::Vec2>& points, int level = 1) {
        std::vector<Coin*> coins;
        for (const engine::Vec2& at : points) coins.push_back(AddCoin(at, level));
        step(1);
        for (size_t i = 0; i < coins.size(); ++i) {
            coins[i]->AddControl(1);
            coins[i]->SetSpeed(engine::Vec2::ZERO, true);
            coins[i]->setPosition(points[i]);
            scene->OnCoinMove(coins[i]);
        }
        return coins;
    }
    Coin* AddStillCoin(engine::Vec2 at, int level = 1) { return AddStillCoins({at}, level)[0]; }

    FakeBossThing* AddBoss(engine::Vec2 at, int bossType = BOSS_THING_DEFAULT) {
        FakeBossThing* boss = FakeBossThing::create(bossType);
        SubLayer(MAIN_LAYER_BOSS)->addChild(boss);
        boss->setPosition(at);
        return boss;
    }

    // A bullet of the row id placed at a point.
    BulletBase* Fire(int id, engine::Vec2 at, engine::Vec2 direction,
                     engine::Vec2 target = engine::Vec2::ZERO) {
        BulletBase* bullet = BulletBase::CreateBullet(id, direction, target);
        if (bullet) bullet->setPosition(at);
        return bullet;
    }

    int BulletCount() const { return static_cast<int>(scene->GetAllBullet().size()); }
    bool Alive(int id) const { return scene->GetThing(id) != nullptr; }
};
