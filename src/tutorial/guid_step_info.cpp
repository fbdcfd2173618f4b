/*
 * Holds the tutorial's order as a constant table in which each row names its successor and the
 * delay before it. A step is looked up by its exact number, and following the next values leads
 * from 100 to 2100. Panel and description key are separate columns, so steps can share a panel and
 * differ in text, as 900, 1800 and 2100 do.
 */
#include "tutorial/guid_step_info.h"

#include <iterator>

namespace {

using N = sGuidStepInfo;

// The 21 steps in order. Panel names and money targets differ on purpose (the panels were named first).
const sGuidStepInfo kSteps[] = {
    {100, "TouchScreenAndCollectAnimal", "TouchScreenAndCollectAnimal", N::COLLECT_LEFT, 0, false, 200, 1},
    {200, "CollectMoreAnimal", "CollectMoreAnimal", N::COLLECT_LEFT, 0, false, 300, 1},
    {300, "CoinReachTo50", "CoinReachTo", N::MONEY, 60, false, 400, 1},
    {400, "BuildFirstTower", "BuildFirstTower", N::NONE, 0, false, 500, 1},
    {500, "TouchTowerAndHit10Animal", "TouchTowerAndHitAnimal", N::HIT_LEFT, 0, false, 600, 1},
    {600, "CoinReachTo100", "CoinReachTo", N::MONEY, 80, false, 700, 1},
    {700, "UpgradeTower", "UpgradeTowerGuidText", N::NONE, 0, false, 800, 1},
    {800, "CoinReachTo150", "CoinReachTo", N::MONEY, 100, false, 900, 1},
    {900, "CollectBaoYa", "CollectBaoYa", N::NONE, 0, false, 1000, 1},
    {1000, "BuyMoreBase", "BuyMoreBase", N::NONE, 0, false, 1100, 0.1f},
    {1100, "NeedCompany", "NeedCompany", N::NONE, 0, false, 1200, 1},
    {1200, "CoinReachTo300", "CoinReachTo300", N::MONEY, 250, false, 1300, 1},
    {1300, "UpgradeTech", "UpgradeTechGuidText", N::NONE, 0, false, 1400, 1},
    {1400, "CollectBaoYa2", "CollectBaoYa2", N::NONE, 0, false, 1500, 1},
    {1500, "VisiteFriend1", "VisiteFriend1", N::NONE, 0, true, 1600, 1},
    {1600, "UpgradeTech2", "UpgradeTech2", N::NONE, 0, true, 1700, 1},
    {1700, "UpgradeTech2", "UpgradeTech3", N::NONE, 0, false, 1800, 1},
    {1800, "CollectBaoYa", "CollectBaoZhu", N::NONE, 0, false, 1900, 1},
    {1900, "VisiteFriend2", "VisiteFriend2", N::NONE, 0, true, 2000, 1},
    {2000, "UpgradeLanGuaTower", "UpgradeLanGuaTower", N::NONE, 0, true, 2100, 1},
    {2100, "CollectBaoYa", "CollectBaoZhu2", N::NONE, 0, false, 2200, -1},
};

}  // namespace

// Row 300 shows panel CoinReachTo50 but asks for 60 money, then leads to 400 after a delay of 1;
// the target comes from moneyTarget, not from the panel's name.
const sGuidStepInfo* FindGuidStep(int step) {
    for (const sGuidStepInfo& row : kSteps)
        if (row.step == step) return &row;
    // The last row's next value, 2200, ends up here, which closes the chain.
    return nullptr;
}
