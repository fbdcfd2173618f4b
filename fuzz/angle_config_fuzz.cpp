// The angel table: the bytes are "Config/AngleConfig.xml", read by the angel manager in the start-up chain.
// In the own world the angel is bought and visits a few times: each visitor is hit once, replaced in place
// by the next level's (an upgrade) and hit until it drops its present; both prizes are paid; then every level
// of every scene group is looked up.

#include <algorithm>

#include "app/game_scene.h"
#include "app/logo_scene.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "fuzz_support.h"
#include "world/angle.h"
#include "world/angle_manager.h"

namespace {

const int kLevelsVisited = 3;

// The angel on screen is hit as a tap hits it, each time it can be (its fly-in and touch pause over, 5 s at
// most each), `hits` times or until it has dropped its present or left.
void HitTheAngel(AngleManager* manager, int hits) {
    for (int hit = 0; hit < hits; ++hit) {
        auto attackable = [manager] {
            Angle* angel = manager->GetCurrentAngle();
            return !angel || angel->CanAttack();
        };
        if (!engine::testing::stepUntil(attackable, 300)) return;
        Angle* angel = manager->GetCurrentAngle();
        if (!angel) return;
        angel->OnHurt(1);
        engine::testing::step(5);
    }
    engine::testing::step(60);
}

void LookEveryLevelUp(AngleManager* manager, sGlobalData* record) {
    const int scene = record->m_nSceneLevel;
    for (int group = -1; group <= 5; ++group) {
        record->m_nSceneLevel = group;
        for (int level = -1; level <= std::min(manager->GetAngleMaxLevel(), 62) + 1; ++level)
            manager->GetAngleInfo(level);
    }
    record->m_nSceneLevel = scene;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FreshGame();
    engine::FileUtils::getInstance()->addMemoryFile("Config/AngleConfig.xml", fuzz::Text(data, size));
    if (!LogoScene::RunStartUpChain()) return 0;
    sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(false);
    AngleManager* manager = AngleManager::GetInstance();
    record->m_nGuidStep = 2200;  // no tutorial over the world
    record->m_nAngleLevel = -1;
    manager->Reset();
    GameScene* scene = GameScene::create();
    if (!scene) return 0;
    engine::Director::getInstance()->runWithScene(scene);
    engine::testing::step(30);
    manager->UpgradeAngle();  // bought: level 0
    for (int visit = 0; visit < kLevelsVisited; ++visit) {
        manager->SetWaitToAppearTime(0);
        engine::testing::step(70);  // the spawn timer runs once a second
        HitTheAngel(manager, 1);
        if (manager->GetAngleCurLevel() < manager->GetAngleMaxLevel())
            manager->UpgradeAngle();  // the visitor on screen is replaced in place
        HitTheAngel(manager, 4);
    }
    manager->GetPrize(false);
    manager->GetPrize(true);
    manager->ForceDestroyCurAngle();
    fuzz::DrawFrames(10);
    LookEveryLevelUp(manager, record);
    return 0;
}
