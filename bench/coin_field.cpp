// Frames of the battlefield over the shipped content: a full field of 120 coins falling, bouncing and coming
// to rest while three collectors walk and catch them (items: frames).
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game_scene.h"
#include "app/logo_scene.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "engine/app/director.h"
#include "engine/platform/file_utils.h"
#include "engine/testing/test_support.h"
#include "ui/ui_manager.h"
#include "world/coin.h"
#include "world/coin_box.h"

namespace {

constexpr int kCoins = 120;

void BM_CoinField(benchmark::State& state) {
    engine::testing::EngineTestOptions options;
    options.designSize = engine::Size(480, 900);
    options.policy = engine::ResolutionPolicy::FIXED_WIDTH;
    engine::testing::resetEngineForTest(options);
    engine::FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
    UIManager::GetInstance()->ResetForTest();
    SaveDataCenter::GetInstance()->ResetForTest();
    if (!LogoScene::RunStartUpChain()) {
        state.SkipWithError("start-up chain failed");
        return;
    }
    sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(false);
    record->m_nCollectorLevel = 3;
    record->m_nGuidStep = 2200;
    GameScene::SetShowLeftRightSide(false);
    GameScene* scene = GameScene::create();
    engine::Director::getInstance()->runWithScene(scene);
    engine::testing::step(120);
    scene->AddMaxCoinNum(kCoins - scene->GetMaxCoinNum());
    CoinBox* box = scene->GetCoinBox();
    if (!box) {
        state.SkipWithError("no coin box");
        return;
    }
    // Each pass drops a full field at the top and plays four seconds of it: the coins fall, bounce, roll to
    // rest and are caught by the walkers.
    constexpr int kFrames = 240;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<Coin*> old;
        for (const auto& entry : scene->GetAllCoin()) old.push_back(entry.second);
        for (Coin* coin : old) coin->removeFromParent();
        while (scene->GetCurCoinNum() < kCoins && box->OnClick()) {
        }
        engine::Director::getInstance()->mainLoop(0);
        state.ResumeTiming();
        for (int i = 0; i < kFrames; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    engine::Director::getInstance()->resetForTest();
    UIManager::GetInstance()->ResetForTest();
    SaveDataCenter::GetInstance()->ResetForTest();
}

}  // namespace

BENCHMARK(BM_CoinField)->Unit(benchmark::kMicrosecond);
