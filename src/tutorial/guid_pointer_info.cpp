/*
 * Keeps the tutorial's pointer drops as constant rows and finds one by step and slot, with the
 * button name as a tie-breaker. The rows are scanned in order and the first match wins, so their
 * order matters where a slot has two. Callers get a pointer into the static table, which they must
 * not free.
 */
#include "tutorial/guid_pointer_info.h"

#include <cstring>

#include "ui/wnd_base.h"

namespace {

using P = sGuidPointerInfo;
using engine::Vec2;

// Rows: step, slot, window, button, drop, drop point, fixed hole, hole size, mask target, talk key, talk
// template "TalkBg<n>", talk offset, list direction.
const sGuidPointerInfo kPointers[] = {
    {400, 0, WND_BATTLE, "FuncBtn", P::BELOW, {0, 67}, {}, 85, 1, "SthUnderFuncBtn", 2, {}, 0},
    {400, 1, WND_FUNC, "UnlockBtn", P::AT, {20, 32}, {}, 100, 1, "TryUnlockBase", 2, {}, 0},
    {700, 0, WND_BATTLE, "FuncBtn", P::BELOW, {0, 67}, {}, 85, 0, "TryUpgradeTowerFuncBtn", 2, {}, 0},
    {1000, 0, WND_BATTLE, "FuncBtn", P::BELOW, {0, 67}, {}, 85, 0, "GoToBuyMoreBase", 2, {}, 0},
    {1000, 1, WND_FUNC, "UnlockBtn", P::AT, {20, 32}, {}, 100, 0, "BuyMoreBase", 2, {}, 0},
    {1100, 0, WND_BATTLE, "FuncBtn", P::BELOW, {0, 67}, {}, 85, 0, "SellTowerTalk", 1, {}, 0},
    {1100, 1, WND_FUNC, "RightBtn", P::AT, {-5, 32}, {}, 65, 0, "TryBuildLanHuaTalk", 2, {-55, 0}, 2},
    {1100, 1, WND_FUNC, "LeftBtn", P::AT, {5, 32}, {}, 65, 0, "TryBuildLanHuaTalk", 3, {55, 0}, 3},
    {1100, 2, WND_FUNC, "SellTowerBtn", P::AT, {-5, 32}, {}, 85, 0, "SellTowerClickThisBtnTalk", 1, {}, 0},
    {1300, 0, WND_BATTLE, "FuncBtn", P::BELOW, {0, 65}, {}, 85, 0, "TryUpgradeTech", 2, {}, 0},
    {1300, 1, WND_FUNC, nullptr, P::TOP, {388, 125}, {388, 165}, 140, 0, "ClickTechBtn", 2, {}, 0},
    {1300, 2, WND_FUNC, "techSelect", P::NODE, {0, 65}, {}, 100, 0, "ClickUpgradeTechBtn", 2, {}, 0},
};

}  // namespace

const sGuidPointerInfo* FindGuidPointer(int step, int slot, const char* button) {
    for (const sGuidPointerInfo& row : kPointers) {
        if (row.step != step || row.slot != slot) continue;
        // Without a button name the first row of the slot is taken: step 1100, slot 1 gives
        // RightBtn, and only passing LeftBtn reaches the second. A row with a null button, as in
        // step 1300, slot 1, is found only when no name is passed.
        if (!button || (row.button && std::strcmp(row.button, button) == 0)) return &row;
    }
    return nullptr;
}
