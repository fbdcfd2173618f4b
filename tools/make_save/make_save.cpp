// make_save: writes a stored-settings file whose player record has bought bases, hired collectors and placed
// towers, so a run or a screenshot can start from a built-up world instead of a new player's empty field.
//
//   make_save DATA_DIR [--boss-run]
//
// --boss-run also unlocks the boss challenge (no stage cleared) and ends the tutorial, so a run can go
// straight to a boss stage.
//
// The file is written through the game's own saved-state manager, in its envelopes, exactly as the game would
// have stored it; game-host --data DATA_DIR then plays that world.
#include <cstdio>
#include <cstring>

#include "data/data_center.h"
#include "data/save_data_center.h"
#include "engine/platform/file_utils.h"
#include "engine/storage/user_default.h"

namespace {

// A tower of a different kind on each bought base: general, stalk, lightning, cannon, general.
constexpr struct {
    int baseID;
    int towerID;
} kPlacedTowers[] = {{1, 101}, {2, 201}, {3, 401}, {4, 501}, {5, 104}};
constexpr int kCollectorLevel = 1;
constexpr long long kMoney = 5000;
constexpr int kTutorialOver = 2200;

}  // namespace

int main(int argc, char** argv) {
    const bool bossRun = argc == 3 && std::strcmp(argv[2], "--boss-run") == 0;
    if (argc != 2 && !bossRun) {
        std::fprintf(stderr, "usage: make_save DATA_DIR [--boss-run]\n");
        return 2;
    }
    engine::FileUtils::getInstance()->setSearchRoots({IDLE_GENERATED_DIR, IDLE_RESOURCES_DIR});
    if (!engine::UserDefault::getInstance()->setStoragePath(argv[1])) {
        std::fprintf(stderr, "make_save: cannot use %s for the stored settings\n", argv[1]);
        return 1;
    }
    if (!DataCenter::GetInstance()->Create() || !SaveDataCenter::GetInstance()->Create()) {
        std::fprintf(stderr, "make_save: the configuration or the stored settings do not load\n");
        return 1;
    }
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    for (const auto& placed : kPlacedTowers) {
        save->UnlockBase(placed.baseID);
        save->UnlockTower(placed.towerID);
        save->SetTowerInfo(placed.baseID, placed.towerID, engine::Vec2(0, 1), 0, 0, nullptr);
    }
    while (save->GetGlobalData()->m_nCollectorLevel < kCollectorLevel) save->AddCollectorLevel();
    save->AddMoney(kMoney, false);
    if (bossRun) {
        save->GetGlobalData(false)->m_nBossStage = 0;
        save->GetGlobalData(false)->m_nGuidStep = kTutorialOver;
    }
    save->SaveGlobalData(save->GetGlobalData(), true);
    engine::UserDefault::getInstance()->flush();
    std::printf("make_save: %s/settings.xml holds a world with %zu towers and collectors of level %d\n",
                argv[1], sizeof(kPlacedTowers) / sizeof(kPlacedTowers[0]), kCollectorLevel);
    return 0;
}
