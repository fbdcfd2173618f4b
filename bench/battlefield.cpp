// A full battlefield in the top scene of the shipped content: the coin cap reached (refilled every frame, as
// the coin box would), every base holding a tower of a mix that flies every bullet kind the towers fire,
// collectors at their highest level. After a warm-up 600 frames of 1/60 s are stepped; the median frame
// time and the peak memory are reported, once with the coin grid's queries and once with every query
// walking all coins instead, and once with the battle HUD shown over the field.

#include <set>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game_app.h"
#include "app/logo_scene.h"
#include "battle_world.h"
#include "ui/ui_manager.h"
#include "world/bullets/bullet_base.h"

namespace {

// The battle scene with the coin-grid queries the run measures: the grid's, or every coin walked.
class BenchScene : public GameScene {
public:
    static GameScene* create(bool walkAll) {
        auto* scene = engine::create<BenchScene>();
        if (scene) scene->SetWalkAllCoins(walkAll);
        return scene;
    }
};

using namespace battle_world;

void BM_Battlefield(benchmark::State& state) {
    const bool walkAll = state.range(0) != 0;
    SetUpEngine();
    // With the HUD its window table is registered, so the battle's UI layer shows it over the field.
    UIManager::GetInstance()->ResetForTest();
    if (state.range(1) != 0) GameApp::ConnectFolders();
    if (!LogoScene::RunStartUpChain()) {
        state.SkipWithError("the start-up chain failed");
        return;
    }
    RaiseRecord();
    GameScene* scene = BenchScene::create(walkAll);
    EnterField(scene);
    StepMeasured(
        scene, kWarmUpFrames, [] {}, [] {});
    std::vector<double> frames;
    size_t bullets = 0;
    std::set<int> kinds;
    for (auto _ : state) {
        frames = StepMeasured(
            scene, kFrames, [] {},
            [&] {
                bullets += scene->GetAllBullet().size();
                for (const auto& bullet : scene->GetAllBullet()) {
                    if (auto* shot = dynamic_cast<BulletBase*>(bullet.second))
                        kinds.insert(shot->GetInfo()->type);
                }
            });
    }
    ReportFrames(state, frames);
    state.counters["coins"] = scene->GetCurCoinNum();
    state.counters["towers"] = static_cast<double>(scene->GetAllTower().size());
    state.counters["bullets_per_frame"] = static_cast<double>(bullets) / static_cast<double>(frames.size());
    state.counters["bullet_kinds"] = static_cast<double>(kinds.size());
    state.counters["hud_shown"] = UIManager::GetInstance()->IsWndVisible(WND_BATTLE) ? 1 : 0;
    engine::Director::getInstance()->resetForTest();
}

}  // namespace

BENCHMARK(BM_Battlefield)
    ->ArgNames({"walk_all_coins", "hud"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
