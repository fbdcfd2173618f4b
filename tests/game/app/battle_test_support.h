#pragma once

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "app/game_world_layer.h"
#include "app/logo_scene.h"
#include "app_test_support.h"
#include "engine/testing/test_support.h"

// Every manager set up as the start-up chain does, over the shipped content.
class BattleTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        ASSERT_TRUE(LogoScene::RunStartUpChain());
    }

    // A battle scene running, past its entry clouds.
    GameScene* EnterBattle() {
        GameScene* scene = GameScene::create();
        engine::Director::getInstance()->runWithScene(scene);
        EXPECT_TRUE(engine::testing::stepUntil([scene] { return !scene->getChildByTag(999); }, 120));
        engine::testing::step();
        return scene;
    }

    static sGlobalData* Record() { return SaveDataCenter::GetInstance()->GetGlobalData(false); }
};
