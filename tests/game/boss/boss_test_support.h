#pragma once

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../app/battle_test_support.h"
#include "boss/boss.h"
#include "boss/boss_events.h"
#include "boss/boss_manager.h"
#include "common/custom_events.h"
#include "engine/events/event_custom.h"
#include "engine/events/event_dispatcher.h"
#include "world/tower_base.h"

// The own world over the shipped content on a screen 1040 points high, past the tutorial, with a tower on
// each of three bases (or those a fixture names); every boss state change is recorded as an (old, new) pair.
class BossBattleTest : public BattleTest {
protected:
    static constexpr float kDt = 1.0f / 60;

    engine::testing::EngineTestOptions options() const override {
        engine::testing::EngineTestOptions options = BattleTest::options();
        options.frameSize = engine::Size(720, 1560);
        return options;
    }

    void SetUp() override {
        BattleTest::SetUp();
        SaveDataCenter* save = SaveDataCenter::GetInstance();
        Record()->m_nGuidStep = 2200;
        Record()->m_nBossStage = 0;
        for (const auto& placed : placedTowers) {
            save->UnlockBase(placed.first);
            save->UnlockTower(placed.second);
            save->SetTowerInfo(placed.first, placed.second, engine::Vec2(0, 1), 0, 0, nullptr);
        }
        engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
            EVENT_BOSS_STATE_CHANGE, [this](engine::EventCustom* e) {
                auto* change = static_cast<sBossStateChangeInfo*>(e->getUserData());
                changes.emplace_back(change->m_nOldState, change->m_nNewState);
            });
        scene = EnterBattle();
    }

    static BossManager* Manager() { return BossManager::GetInstance(); }
    static void step(int frames = 1) { engine::testing::step(frames, kDt); }
    static bool stepUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }

    // The first boss on the field that still exists; null when there is none.
    Boss* FirstBoss() const {
        for (const auto& entry : Manager()->GetAllBoss())
            if (Thing* thing = scene->GetThing(entry.first)) return static_cast<Boss*>(thing);
        return nullptr;
    }

    // Starts the stage and waits through the clouds until its boss is on the field.
    Boss* StartStage(int stage) {
        Manager()->StartBossStage(stage);
        EXPECT_TRUE(stepUntil([] { return Manager()->GetState() == BOSS_FIGHT_RUNNING; }, 600));
        return FirstBoss();
    }

    // The stage's boss once it idles at its height, with the changes recorded from there.
    Boss* IdleBoss(int stage) {
        Boss* boss = StartStage(stage);
        EXPECT_NE(boss, nullptr);
        if (!boss) return nullptr;
        EXPECT_TRUE(stepUntil([boss] { return boss->GetState() == BOSS_IDLE; }, 1200));
        changes.clear();
        return boss;
    }

    // Leaves the running stage and waits until the clouds have opened on the normal field.
    static void LeaveStage() {
        Manager()->EndCurBossStage();
        ASSERT_TRUE(stepUntil([] { return Manager()->GetState() == BOSS_FIGHT_BACK; }, 600));
    }

    // Hits every boss that can be hit, each frame, until the running stage is won (or the frames run out).
    bool FightToWin(int frames) {
        const int stage = Manager()->GetCurBossStageID();
        return stepUntil(
            [this, stage] {
                for (const auto& entry : Manager()->GetAllBoss())
                    if (auto* boss = static_cast<Boss*>(scene->GetThing(entry.first)))
                        if (boss->CanAttack(0)) boss->OnHurt(1000);
                return Record()->m_nBossStage == stage && Manager()->GetState() == BOSS_FIGHT_RUNNING;
            },
            frames);
    }

    // Every tower of the field.
    std::vector<TowerBase*> Towers() const {
        std::vector<TowerBase*> towers;
        for (const auto& entry : scene->GetAllTower())
            towers.push_back(static_cast<TowerBase*>(entry.second));
        return towers;
    }

    bool Saw(int oldState, int newState) const {
        for (const auto& change : changes)
            if (change.first == oldState && change.second == newState) return true;
        return false;
    }

    GameScene* scene = nullptr;
    // (base, tower) placed before the battle starts; a fixture may set its own in its constructor.
    std::vector<std::pair<int, int>> placedTowers = {{1, 101}, {2, 201}, {3, 104}};
    std::vector<std::pair<int, int>> changes;
};
