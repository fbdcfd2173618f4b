#pragma once

#include <string>

#include <gtest/gtest.h>

#include "../game_fixture.h"
#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "app/game_world_layer.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "engine/app/director.h"
#include "engine/platform/file_utils.h"
#include "engine/testing/test_support.h"
#include "world/coin.h"

// A running battle scene over a small configuration: one scene 960 x 900 with ground 100 and bases 1-2;
// coins 1-3 worth 10, 20, 40 with life 10 each, coin 7 (life 10) whose next id is missing, coin 20 with life
// 1000; a cap of 5 coins. Frames are 1/64 s (exact in binary); the tutorial is over unless a test says not.
// The world's left edge stands at the screen's left edge. A battle fixture of another area extends it with
// tables of its own (LoadTables) and may keep the scene's own placing of the world (PlaceWorld).
class WorldTest : public GameFixture {
protected:
    static constexpr float kDt = 1.0f / 64;
    static constexpr float kGround = 100;

    void SetUp() override {
        GameFixture::SetUp();
        LoadTables();
        Record()->m_nGuidStep = 2200;
        StartScene();
    }

    // A table of Config/ made of the given rows; tables a test changes are set before StartScene.
    static void SetTable(const std::string& name, const std::string& rows) {
        SetFile("Config/" + name, "<root>" + rows + "</root>");
    }

    // The tables the scene is built from, loaded.
    virtual void LoadTables() {
        engine::FileUtils::getInstance()->setSearchRoots(
            {std::string(IDLE_TEST_FIXTURES_DIR) + "/world/none"});
        SetTable("SceneConfig.xml", R"(<scene src="" size="960,900" baseID="1,2" groundHeight="100"/>)");
        SetTable("CoinConfig.xml", R"(
            <coin id="1" res="" money="10" life="10" radius="10" sound="rise1,bounce1"/>
            <coin id="2" res="" money="20" life="10" radius="12" sound="rise2,bounce2"/>
            <coin id="3" res="" money="40" life="10" radius="14" sound="rise3"/>
            <coin id="7" res="" money="5" life="10" radius="10" sound=""/>
            <coin id="20" res="" money="1" life="1000" radius="10" sound=""/>)");
        SetTable("MaxSceneCoinConfig.xml", R"(<scene><l num="5"/><l num="8"/></scene>)");
        SetTable("BoxConfig.xml", R"(<scene><l coinMinLevel="1" coinMaxLevel="3"/>
                                           <l coinMinLevel="2" coinMaxLevel="3"/></scene>)");
        SetTable("ClickPowerConfig.xml",
                 R"(<scene><l minNum="3" maxNum="3"/><l minNum="1" maxNum="4"/></scene>)");
        SetTable("AutoClickConfig.xml", R"(<scene><l time="2"/><l time="1"/></scene>)");
        SetTable("CollectorConfig.xml", R"(<scene>
            <l src="walker,1.5" speed="60" scale="0.5" num="1" suckHeight="40" suckWidth="80" suckPower="200"
               collider="-20,0,40,30"/>
            <l src="" speed="60" num="1" collider="-20,0,40,30"/></scene>)");
        SetTable("BaseConfig.xml", R"(<base id="1" x="-100" y="200" res="" collider="-40,-20,80,60"/>
                                     <base id="2" x="100" y="200" res="" collider="-40,-20,80,60"/>)");
        ReloadTables();
    }

    // The scene centres the world on the screen; the world tests read screen places with the world's left
    // edge at the screen's left edge.
    virtual void PlaceWorld() { scene->GetLayer(SCENE_LAYER_WORLD)->setPositionX(0); }

    static void ReloadTables() {
        DataCenter* tables = DataCenter::GetInstance();
        ASSERT_TRUE(tables->LoadSceneConfig(true));
        ASSERT_TRUE(tables->LoadCoinConfig(true));
        ASSERT_TRUE(tables->LoadMaxSceneCoinConfig(true));
        ASSERT_TRUE(tables->LoadBoxConfig(true));
        ASSERT_TRUE(tables->LoadClickPowerConfig(true));
        ASSERT_TRUE(tables->LoadAutoClickConfig(true));
        ASSERT_TRUE(tables->LoadCollectorConfig(true));
        ASSERT_TRUE(tables->LoadBaseConfig(true));
    }

    void StartScene() {
        scene = GameScene::create();
        ASSERT_NE(scene, nullptr);
        engine::Director::getInstance()->runWithScene(scene);
        step(1);
        PlaceWorld();
    }

    static sGlobalData* Record() { return SaveDataCenter::GetInstance()->GetGlobalData(false); }

    GameMainLayer* MainLayer() {
        auto* world = static_cast<GameWorldLayer*>(scene->GetLayer(SCENE_LAYER_WORLD));
        return static_cast<GameMainLayer*>(world->GetLayer(WORLD_LAYER_MAIN));
    }
    engine::Node* SubLayer(int index) { return MainLayer()->GetLayer(index); }

    // A coin in the coin layer at a point, at rest until given a speed.
    Coin* AddCoin(int startId, int maxId, engine::Vec2 at, engine::Vec2 speed = engine::Vec2::ZERO) {
        Coin* coin = Coin::create(startId, maxId);
        if (!coin) return nullptr;
        SubLayer(MAIN_LAYER_COIN)->addChild(coin);
        coin->setPosition(at);
        coin->SetSpeed(speed, true);
        return coin;
    }

    static void step(int frames = 1) { engine::testing::step(frames, kDt); }

    GameScene* scene = nullptr;
};
