// A boss fight on the battlefield of bench_battlefield (a tower on every base, the coin cap refilled): a
// stage of each boss kind, the boss kept wandering and charging (its fight time and HP topped up each frame,
// so no phase ends), its balls and skill objects on the field, every tower turned towards it and firing.
// After a warm-up 600 frames of 1/60 s are stepped; case 0 is the battlefield without a stage, measured in
// the same run.

#include <set>
#include <vector>

#include <benchmark/benchmark.h>

#include "app/logo_scene.h"
#include "battle_world.h"
#include "boss/boss.h"
#include "boss/boss_a.h"
#include "boss/boss_manager.h"

namespace {

using namespace battle_world;

constexpr int kStageOfKind[] = {0, 1, 2, 3};  // no stage, then kinds A, B and C
constexpr int kLotsOfHP = 1000000;

// The stage's boss with balls and barriers the towers cannot break, so that every charge releases its skill.
void SturdySkills(int stage) {
    BossManager* manager = BossManager::GetInstance();
    const sBossStageInfo* info = manager->GetBossStageInfo(stage);
    sBossInfo* boss = info ? manager->GetBossInfo(info->m_nBossID) : nullptr;
    if (!boss) return;
    for (auto& ball : boss->m_vecSkillBall) ball.m_nHP = kLotsOfHP;
    if (auto* a = boss->GetAInfo()) {
        for (auto& barrier : a->m_vecSkillBarrier) barrier.m_nHP = kLotsOfHP;
        for (auto& pet : a->m_vecSkillPet) pet.m_nHP = kLotsOfHP;
    }
}

// Every boss on the field kept in its fight, and every tower aimed at the first one.
void HoldTheFight(GameScene* scene, std::set<int>& skillKinds) {
    Boss* first = nullptr;
    for (const auto& entry : BossManager::GetInstance()->GetAllBoss()) {
        auto* boss = static_cast<Boss*>(scene->GetThing(entry.first));
        if (!boss) continue;
        first = first ? first : boss;
        boss->SetLingerTime(60);
        boss->SetInitHP(kLotsOfHP);
        if (auto* a = dynamic_cast<BossA*>(boss)) a->SetCurTotalHP(kLotsOfHP, false);
    }
    for (const auto& entry : scene->GetAllBossThing())
        if (entry.second->GetType() == THING_BOSS_SKILL)
            skillKinds.insert(static_cast<BossThing*>(entry.second)->GetBossThingType());
    if (!first) return;
    for (const auto& entry : scene->GetAllTower()) {
        auto* tower = static_cast<TowerBase*>(entry.second);
        tower->SetAimDirection(first->getPosition() - tower->getPosition());
    }
}

void BM_BossFight(benchmark::State& state) {
    const int stage = kStageOfKind[state.range(0)];
    SetUpEngine();
    if (!LogoScene::RunStartUpChain()) {
        state.SkipWithError("the start-up chain failed");
        return;
    }
    RaiseRecord();
    GameScene* scene = GameScene::create();
    EnterField(scene);
    std::set<int> skillKinds;
    auto hold = [&] { HoldTheFight(scene, skillKinds); };
    if (stage) {
        SturdySkills(stage);
        BossManager::GetInstance()->StartBossStage(stage);
        StepMeasured(scene, 600, hold, [] {});  // the clouds, the entry and the first charges
        if (BossManager::GetInstance()->GetAllBoss().empty()) {
            state.SkipWithError("no boss came");
            return;
        }
    }
    StepMeasured(scene, kWarmUpFrames, hold, [] {});
    std::vector<double> frames;
    size_t bossThings = 0;
    for (auto _ : state)
        frames = StepMeasured(scene, kFrames, hold, [&] { bossThings += scene->GetAllBossThing().size(); });
    ReportFrames(state, frames);
    state.counters["boss_things_per_frame"] =
        static_cast<double>(bossThings) / static_cast<double>(frames.size());
    state.counters["skill_kinds_seen"] = static_cast<double>(skillKinds.size());
    state.counters["bullets"] = static_cast<double>(scene->GetAllBullet().size());
    engine::Director::getInstance()->resetForTest();
}

}  // namespace

BENCHMARK(BM_BossFight)->ArgName("kind")->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kMillisecond);
