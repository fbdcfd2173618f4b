#pragma once

// The battlefield the benchmarks share: the top scene of the shipped content at its coin cap, a tower of a
// mix that flies every bullet kind on every base, collectors at their highest level.

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <set>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "app/game_services.h"
#include "data/bullet_config.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "data/scene_config.h"
#include "data/tower_config.h"
#include "engine/app/director.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/random_helper.h"
#include "engine/testing/test_support.h"
#include "world/base.h"
#include "world/coin.h"
#include "world/tower_base.h"

namespace battle_world {

constexpr float kDt = 1.0f / 60;
constexpr int kWarmUpFrames = 240;
constexpr int kFrames = 600;

inline void SetUpEngine() {
    engine::testing::EngineTestOptions options;
    options.frameSize = engine::Size(720, 1280);
    options.designSize = engine::Size(480, 900);
    options.policy = engine::ResolutionPolicy::FIXED_WIDTH;
    ResetGameForTest(options);
    engine::FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
}

// The record raised to the top scene with every level at its highest and every base of it unlocked.
inline void RaiseRecord() {
    DataCenter* tables = DataCenter::GetInstance();
    sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(false);
    record->m_nGuidStep = 2200;
    int scene = 0;
    while (tables->GetSceneInfo(scene + 1)) ++scene;
    record->m_nSceneLevel = scene;
    auto last = [](auto get) {
        int level = 0;
        while (get(level + 1)) ++level;
        return level;
    };
    record->m_nBoxLevel = last([tables](int l) { return tables->GetBoxInfo(l) != nullptr; });
    record->m_nMaxSceneCoinLevel =
        last([tables](int l) { return tables->GetMaxSceneCoinInfo(l) != nullptr; });
    record->m_nCollectorLevel = last([tables](int l) { return tables->GetCollectorInfo(l) != nullptr; });
    for (int base : tables->GetSceneInfo(scene)->baseID) SaveDataCenter::GetInstance()->UnlockBase(base);
}

// Tower ids of the shipped table whose fire lists name bullet types not yet covered, then the rest.
inline std::vector<int> MixedTowers() {
    DataCenter* tables = DataCenter::GetInstance();
    std::vector<int> chosen, others;
    std::set<int> types;
    for (int id = 1; id < 1000; ++id) {
        const sTowerInfo* tower = tables->GetTowerInfo(id);
        const sTowerViewInfo* view = tower ? tables->GetTowerViewInfo(tower->towerViewID) : nullptr;
        if (!view || !view->pParam) continue;
        std::vector<int> bullets;
        if (const auto* general =
                dynamic_cast<const sTowerViewInfo::sGeneralParamInfo*>(view->pParam.get())) {
            for (const auto& entry : general->fireList) bullets.push_back(entry.bulletID);
        }
        if (const auto* eat = dynamic_cast<const sTowerViewInfo::sEatInOutParamInfo*>(view->pParam.get())) {
            bullets.push_back(eat->bossBulletID);
        }
        bool fresh = view->type == TOWER_EAT_IN_OUT && !types.count(-TOWER_EAT_IN_OUT);
        for (int bullet : bullets) {
            const sBulletInfo* row = tables->GetBulletInfo(bullet);
            if (row && !types.count(row->type)) fresh = true;
        }
        if (!fresh) {
            others.push_back(id);
            continue;
        }
        chosen.push_back(id);
        if (view->type == TOWER_EAT_IN_OUT) types.insert(-TOWER_EAT_IN_OUT);
        for (int bullet : bullets) {
            if (const sBulletInfo* row = tables->GetBulletInfo(bullet)) types.insert(row->type);
        }
    }
    chosen.insert(chosen.end(), others.begin(), others.end());
    return chosen;
}

inline void PlaceTowers(GameScene* scene) {
    const std::vector<int> towers = MixedTowers();
    size_t next = 0;
    for (const auto& entry : scene->GetAllBase()) {
        Base* base = entry.second;
        TowerBase* tower = nullptr;
        while (!tower && next < towers.size() * 2)
            tower = TowerBase::CreateTower(towers[next++ % towers.size()]);
        if (!tower) return;
        const sTowerViewInfo* view = tower->GetInfo();
        scene->GetMainLayer()
            ->GetLayer(view->beforeBase ? MAIN_LAYER_TOWER_FRONT : MAIN_LAYER_TOWER_BACK)
            ->addChild(tower);
        tower->setPosition(base->getPosition() + view->baseOffset);
        base->SetTower(tower);
        tower->SetBase(base);
        tower->SetAimDirection(engine::Vec2(0, 150));
        tower->RestInitAttack();
    }
}

// Tops the field up to the cap with coins dropped at random over the world, as the coin box would.
inline void FillCoins(GameScene* scene) {
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData();
    const sBoxInfo* box = DataCenter::GetInstance()->GetBoxInfo(record->m_nBoxLevel);
    const engine::Size world = scene->GetWorldSize();
    while (scene->GetCurCoinNum() < scene->GetMaxCoinNum()) {
        Coin* coin = Coin::create(box->coinMinLevel, box->coinMaxLevel);
        if (!coin) return;
        scene->GetMainLayer()->GetLayer(MAIN_LAYER_COIN)->addChild(coin);
        coin->setPosition(engine::random_real(40.0f, world.width - 40),
                          engine::random_real(300.0f, world.height - 40));
        coin->SetSpeed(engine::Vec2(engine::random_real(-80.0f, 80.0f), engine::random_real(-50.0f, 150.0f)),
                       true);
    }
}

inline long PeakRssKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The scene run past its entry clouds with a tower on every base.
inline void EnterField(GameScene* scene) {
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(scene);
    for (int frame = 0; frame < 240 && scene->getChildByTag(999); ++frame) director->mainLoop(kDt);
    PlaceTowers(scene);
}

// Steps the frames, the field topped up with coins before each and `each` after it; the frame times in ms.
inline std::vector<double> StepMeasured(GameScene* scene, int count, const std::function<void()>& before,
                                        const std::function<void()>& each) {
    engine::Director* director = engine::Director::getInstance();
    std::vector<double> frames;
    for (int frame = 0; frame < count; ++frame) {
        FillCoins(scene);
        before();
        const auto start = std::chrono::steady_clock::now();
        director->mainLoop(kDt);
        const auto end = std::chrono::steady_clock::now();
        frames.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        each();
    }
    return frames;
}

// The median, 90th percentile and peak memory of a run's frames as the benchmark's counters.
inline void ReportFrames(benchmark::State& state, std::vector<double> frames) {
    std::sort(frames.begin(), frames.end());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p90_ms"] = frames[frames.size() * 9 / 10];
    state.counters["peak_rss_MiB"] = static_cast<double>(PeakRssKiB()) / 1024.0;
}

}  // namespace battle_world
