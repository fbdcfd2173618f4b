/*
 * Shows saved tower layouts as list items with rendered thumbnails, and lets the player empty one
 * or exchange it with the towers now on the field. A layout maps base ids to tower records. A swap
 * is checked, confirmed and checked again, then written to the saves in one go by ApplySwap. After
 * that update() brings the running battle in line through a numbered state, a step each frame,
 * with a wait window up until the last state. Button faces come from the same conditions as the
 * checks but without tips, and are refreshed whenever the window is shown, a slot is cleaned or a
 * swap ends.
 */
#include "panels/formation_wnd.h"

#include <algorithm>
#include <set>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "common/custom_events.h"
#include "common/sound_manager.h"
#include "common/tools.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "data/scene_config.h"
#include "data/tower_config.h"
#include "data/tower_save_info.h"
#include "engine/app/director.h"
#include "engine/render/render_texture.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/text.h"
#include "panels/panel_tools.h"
#include "panels/ui_remind_manager.h"
#include "ui/confirm_wnd.h"
#include "ui/ui_manager.h"
#include "world/base.h"
#include "world/tower_base.h"

using namespace panel_tools;

namespace {

// The thumbnail's cells: the back row, then the front row, by base id.
const int kGrid[2][FormationWnd::kGridColumns] = {{17, 13, 9, 7, 6, 8, 10, 14, 18},
                                                  {15, 11, 3, 1, 5, 2, 4, 12, 16}};
// The highest usable base id by scene level; later levels use the last row.
const int kMaxBaseBySceneLevel[] = {10, 14, 18, 18};
// The scene level each band of base ids needs.
struct BaseNeed {
    // Both ends belong to the band. Ids up to 10 fall in no band and so need no scene level.
    int firstID, lastID, sceneLevel;
};
// Has to agree with kMaxBaseBySceneLevel: the button face is judged by these bands, the swap
// itself by that table. At scene level 1 both allow base 14 and refuse base 15.
const BaseNeed kBaseNeeds[] = {{11, 14, 1}, {15, 18, 2}};

// Offsets inside one thumbnail half. Columns restart at kCellX in each half, so the left half's
// fifth cell sits at x = 35 + 4 * 86 = 379, and the second row at y = 20 + 105 = 125.
const float kCellX = 35, kCellY = 20, kCellDX = 86, kCellDY = 105;
const int kLeftLastColumn = 4;
// Height left free outside the list: a visible height of 1000 gives a list 780 high.
const float kListMargin = 220;
const engine::Color3B kEmptyCellTint(166, 166, 166);

// A swap button's face by whether the layout can be taken.
struct SwapFace {
    const char* picture;
    engine::Color4B outline;
};
// Indexed by the bool from CanSwap, so the refusing face must stay first and the accepting one
// second.
const SwapFace kSwapFaces[2] = {{"UI/FormationWnd/SwapRedBtn.png", engine::Color4B(140, 43, 0, 255)},
                                {"UI/FormationWnd/SwapBtn.png", engine::Color4B(9, 92, 170, 255)}};

// The six thumbnail halves (two a slot), made once for the whole program.
engine::RenderTexture* HalfTexture(int index) {
    // Indexed by slot * 2 + half and filled on first use. Later calls return the same texture, so
    // the caller has to clear it before drawing.
    static engine::RenderTexture* textures[FormationWnd::kSlotCount * 2] = {};
    if (!textures[index]) {
        engine::Director* director = engine::Director::getInstance();
        engine::Size points = director->getVisibleSize();
        engine::Size pixels = director->getWinSizeInPixels();
        auto* texture = engine::RenderTexture::create(static_cast<int>(pixels.width),
                                                      static_cast<int>(pixels.height * 0.5f));
        // The static array is a plain pointer table, so this reference is what keeps the texture
        // alive between draws.
        texture->retain();
        texture->setKeepMatrix(true);
        // The viewport spans the whole window although the texture is only half as tall, so cells
        // are drawn at screen scale instead of being squeezed into the shorter target.
        texture->setVirtualViewport(engine::Vec2::ZERO, engine::Rect(0, 0, points.width, points.height),
                                    engine::Rect(0, 0, pixels.width, pixels.height));
        textures[index] = texture;
    }
    return textures[index];
}

// Can yield null for an id without a table row; the callers test for that before reading the type.
const sTowerInfo* TowerOf(const sTowerSaveInfo& record) {
    return DataCenter::GetInstance()->GetTowerInfo(record.m_nTowerID);
}

// Entries per count-limited tower type.
std::map<int, int> StockedTypeCounts(const FormationWnd::Layout& layout) {
    std::map<int, int> counts;
    // Records without a table row and types whose numType is zero are left out, so a layout of
    // unlimited towers gives an empty map.
    for (const auto& entry : layout)
        if (const sTowerInfo* tower = TowerOf(entry.second); tower && tower->numType) ++counts[tower->type];
    return counts;
}

// The first count-limited type with more entries than its stock; 0 for none.
int OverStockedType(const FormationWnd::Layout& layout) {
    // The map is ordered, so the lowest offending type is returned. Using up the stock exactly is
    // fine: with a stock of 2, two entries pass and a third makes the type over-stocked.
    for (const auto& [type, count] : StockedTypeCounts(layout))
        if (count > SaveDataCenter::GetInstance()->GetNumTowerMaxNumByType(type)) return type;
    return 0;
}

// The battle's main layer, whose bases are keyed by base id; null outside a battle.
GameMainLayer* MainLayer() {
    GameScene* scene = GameScene::GetInstance();
    return scene ? scene->GetMainLayer() : nullptr;
}

// Takes either a text key or a text that LocalizedFormat has already filled in.
void Tip(const std::string& text) {
    UIManager::GetInstance()->PopTipsWnd(TIPS_EMPTY, text, nullptr);
}

}  // namespace

bool FormationWnd::init(const WndSpec& row) {
    if (!WndBase::init(row)) return false;
    m_pFormationPart = FindWidget("FormationPart");
    m_pListView = FindWidget<engine::ui::ListView>(m_pFormationPart, "ListView");
    m_pReturnBtn = FindWidget("ReturnBtn");
    OnClick(m_pReturnBtn, [this](engine::Ref* sender) { OnReturnBtnClick(sender); });
    // The template serves only as the model that GetFormationItem clones, so it stays hidden
    // itself.
    SetVisible(FindWidget(m_pFormationPart, "FormationTemplate"), false);
    if (m_pListView) {
        m_pListView->setScrollBarEnabled(false);
        engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        m_pListView->setContentSize(
            engine::Size(m_pListView->getContentSize().width, visible.height - kListMargin));
    }
    return true;
}

void FormationWnd::OnShow() {
    WndBase::OnShow();
    // The thumbnails are built on the first show only and later redrawn by message, clean or swap.
    // Building comes before the button refresh because that refresh walks the items made here.
    if (!m_bContentBuilt) {
        m_bContentBuilt = true;
        OnUpdateContent();
    }
    OnUpdateFormationSwapBtnState();
    scheduleUpdate();
}

void FormationWnd::OnHide() {
    WndBase::OnHide();
    // Stops the frame steps of a swap without touching its state or step, so an unfinished one
    // goes on from the same place once OnShow schedules updates again.
    unscheduleUpdate();
}

bool FormationWnd::OnReturnKey() {
    UIManager::GetInstance()->HideWndByID(GetWndID());
    return true;
}

void FormationWnd::OnReturnBtnClick(engine::Ref*) {
    UIManager::GetInstance()->HideWndByID(GetWndID());
}

// For OnUpdateFormationItem, the first number is the slot; one outside the range is ignored
// because GetFormationItem returns null for it.
void FormationWnd::OnMsg(const std::string& name, int a, int) {
    if (name == "OnUpdateFormationItem") OnUpdateFormationItem(a);
    if (name == "OnUpdateContent") OnUpdateContent();
}

void FormationWnd::OnUpdateContent() {
    for (int slot = 0; slot < kSlotCount; ++slot) OnUpdateFormationItem(slot);
}

// Makes items on demand, in slot order: asking for slot 2 on an empty list creates 0, 1 and 2.
// Null means a slot out of range, a missing list or template, or a failed clone. The pointer leads
// into m_vecItems, so don't keep it across a call that may add items.
FormationWnd::sFormationItem* FormationWnd::GetFormationItem(int slot) {
    if (slot < 0 || slot >= kSlotCount) return nullptr;
    auto* model = FindWidget<engine::ui::Widget>(m_pFormationPart, "FormationTemplate");
    while (m_pListView && model && static_cast<int>(m_vecItems.size()) <= slot) {
        engine::ui::Widget* clone = model->clone();
        if (!clone) break;
        // Clones start hidden; OnUpdateFormationItem shows the one it fills.
        clone->setVisible(false);
        m_pListView->pushBackCustomItem(clone);
        sFormationItem item;
        item.item = clone;
        item.bg = FindWidget(clone, "Bg");
        item.swapBtn = FindWidget(clone, "SwapBtn");
        item.swapText = FindWidget(item.swapBtn, "Text");
        item.cleanBtn = FindWidget(clone, "CleanBtn");
        item.basePart = FindWidget(clone, "BasePart");
        OnClick(item.swapBtn, [this](engine::Ref* sender) { OnSwapBtnClick(sender); });
        OnClick(item.cleanBtn, [this](engine::Ref* sender) { OnCleanBtnClick(sender); });
        m_vecItems.push_back(item);
    }
    return slot < static_cast<int>(m_vecItems.size()) ? &m_vecItems[slot] : nullptr;
}

// The member pointer picks which widget of each item is compared, so one search serves both
// buttons. Null widgets are passed over, so a null sender matches nothing and gives -1.
int FormationWnd::SlotOf(engine::Ref* sender, engine::Node* sFormationItem::*widget) const {
    for (size_t slot = 0; slot < m_vecItems.size(); ++slot)
        if (m_vecItems[slot].*widget && m_vecItems[slot].*widget == sender) return static_cast<int>(slot);
    return -1;
}

void FormationWnd::OnCleanBtnClick(engine::Ref* sender) {
    int slot = SlotOf(sender, &sFormationItem::cleanBtn);
    if (slot < 0) return;
    // The slot is captured by value because the answer arrives after this handler has returned.
    // Nothing is changed on a no.
    UIManager::GetInstance()->PopTipsWnd(TIPS_YES_NO, "Tips_ConfirmToCleanFormation", [this, slot](bool yes) {
        if (!yes) return;
        SaveDataCenter::GetInstance()->CleanFormation(slot);
        OnUpdateFormationItem(slot);
        OnUpdateFormationSwapBtnState();
    });
}

void FormationWnd::OnSwapBtnClick(engine::Ref* sender) {
    int slot = SlotOf(sender, &sFormationItem::swapBtn);
    if (slot >= 0) SwapFormation(slot);
}

// Layout measures ------------------------------------------------------------------------------------------

int64_t FormationWnd::GetMoneyCostFromFormation(const Layout& layout) {
    // The same sum serves as the refund for the field and as the price of a layout, so exchanging
    // two layouts of equal value costs nothing.
    int64_t sum = 0;
    for (const auto& entry : layout)
        sum += DataCenter::GetInstance()->GetTowerSellAccMoney(entry.second.m_nTowerID, 0);
    return sum;
}

// Counts the bases a layout occupies; records whose tower id is not positive don't count.
int FormationWnd::GetBaseUnlockNumFromFormation(const Layout& layout) {
    return static_cast<int>(std::count_if(layout.begin(), layout.end(),
                                          [](const auto& entry) { return entry.second.m_nTowerID > 0; }));
}

// Gets the price and the base count in one pass, skipping records without a positive tower id for
// both. The count is reset first, so the caller's old value doesn't matter.
int64_t FormationWnd::GetMoneyCostAndUnlockBaseFromFormation(const Layout& layout, int& count) {
    int64_t sum = 0;
    count = 0;
    for (const auto& entry : layout) {
        if (entry.second.m_nTowerID <= 0) continue;
        sum += DataCenter::GetInstance()->GetTowerSellAccMoney(entry.second.m_nTowerID, 0);
        ++count;
    }
    return sum;
}

// The highest need among the bases wins: bases 3, 12 and 16 need 0, 1 and 2, so the result is 2.
// An empty layout gives 0.
int FormationWnd::GetSceneLevelNeedFromFormation(const Layout& layout) {
    int need = 0;
    for (const auto& entry : layout)
        for (const BaseNeed& band : kBaseNeeds)
            if (entry.first >= band.firstID && entry.first <= band.lastID)
                need = std::max(need, band.sceneLevel);
    return need;
}

int FormationWnd::GetMaxUsableBaseID() {
    const int last = static_cast<int>(std::size(kMaxBaseBySceneLevel)) - 1;
    int level = SaveDataCenter::GetInstance()->GetGlobalData()->m_nSceneLevel;
    // The clamp keeps the index inside the table: level 5 reads the last entry, 18, and a negative
    // level reads the first, 10.
    return kMaxBaseBySceneLevel[std::clamp(level, 0, last)];
}

// Checks ---------------------------------------------------------------------------------------------------

bool FormationWnd::CheckTowerUnlockedStorageNumAndSceneLvOKToBuildFormation(const Layout& layout) {
    // Stops at the first obstacle, so at most one tip is shown. A record without a table row fails
    // with no tip. The stock is checked last because it concerns the layout as a whole, not a
    // single base.
    const int maxBase = GetMaxUsableBaseID();
    for (const auto& [baseID, record] : layout) {
        if (baseID > maxBase) {
            Tip("Tips_BaseHideInSceneLevel");
            return false;
        }
        const sTowerInfo* tower = TowerOf(record);
        if (!tower) return false;
        if (!SaveDataCenter::GetInstance()->IsTowerUnlockedByType(tower->type)) {
            Tip("Tips_FormationTowerLocking");
            return false;
        }
    }
    if (OverStockedType(layout)) {
        Tip("Tips_FormationNumTypeTowerLess");
        return false;
    }
    return true;
}

bool FormationWnd::CheckMoneyAndUnlockBaseEnoughToBuildFormation(const Layout& layout, int64_t& change) {
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    int64_t refund = GetMoneyCostFromFormation(saves->GetAllTowerInfo());
    int need = 0;
    int64_t cost = GetMoneyCostAndUnlockBaseFromFormation(layout, need);
    // Only the number of unlocked bases matters, not which ones, since RewriteUnlockedBases moves
    // the unlocks to the bases the layout uses.
    if (saves->GetBaseUnlockNum() < need) {
        Tip(LocalizedFormat("Tips_UnlockBaseNotEnoughForFormation", {LocalizedArg::Int(need)}));
        return false;
    }
    int64_t money = saves->GetGlobalData()->m_llMoney;
    // The field's towers count as money in hand. With 100 money, a refund of 300 and a cost of
    // 350, the change is -50 and 50 remains; at a cost of 450 the tip names the missing 50. The
    // change is written only on success.
    if (cost <= money + refund) {
        change = refund - cost;
        return true;
    }
    Tip(LocalizedFormat("Tips_MoneyNotEnoughForFormation",
                        {LocalizedArg::String(GetMoneyString(cost - (money + refund)))}));
    return false;
}

// Silent counterpart of the two checks above, used for the button face. A condition added there
// belongs here too, or the face will promise a swap that gets refused.
bool FormationWnd::CanSwap(const Layout& layout) {
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    for (const auto& entry : layout) {
        const sTowerInfo* tower = TowerOf(entry.second);
        if (!tower || !saves->IsTowerUnlockedByType(tower->type)) return false;
    }
    const sGlobalData* record = saves->GetGlobalData();
    return !OverStockedType(layout) &&
           GetMoneyCostFromFormation(layout) <=
               record->m_llMoney + GetMoneyCostFromFormation(saves->GetAllTowerInfo()) &&
           GetBaseUnlockNumFromFormation(layout) <= saves->GetBaseUnlockNum() &&
           GetSceneLevelNeedFromFormation(layout) <= record->m_nSceneLevel;
}

void FormationWnd::OnUpdateFormationSwapBtnState() {
    for (size_t slot = 0; slot < m_vecItems.size(); ++slot) {
        const SwapFace& face =
            kSwapFaces[CanSwap(SaveDataCenter::GetInstance()->LoadFormation(static_cast<int>(slot)))];
        // A widget that is absent or of another class casts to null and simply keeps its look.
        if (auto* button = dynamic_cast<engine::ui::Button*>(m_vecItems[slot].swapBtn))
            button->loadTextureNormal(face.picture);
        if (auto* text = dynamic_cast<engine::ui::Text*>(m_vecItems[slot].swapText))
            text->enableOutline(face.outline, 1);
    }
}

// The swap -------------------------------------------------------------------------------------------------

void FormationWnd::SwapFormation(int slot) {
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    int64_t change = 0;
    // The first pass spares the player a question about a swap that can't be done; the change it
    // computes is not used.
    if (!CheckTowerUnlockedStorageNumAndSceneLvOKToBuildFormation(saves->LoadFormation(slot)) ||
        !CheckMoneyAndUnlockBaseEnoughToBuildFormation(saves->LoadFormation(slot), change))
        return;
    UIManager::GetInstance()->PopTipsWnd(TIPS_YES_NO, "Tips_ConfirmToSwapFormation", [this, slot](bool yes) {
        if (!yes) return;
        int64_t change = 0;
        SaveDataCenter* saves = SaveDataCenter::GetInstance();
        // Checked afresh because money, stock or unlocks may have moved while the question was
        // open. The change handed to ApplySwap is the one from this second pass.
        if (CheckTowerUnlockedStorageNumAndSceneLvOKToBuildFormation(saves->LoadFormation(slot)) &&
            CheckMoneyAndUnlockBaseEnoughToBuildFormation(saves->LoadFormation(slot), change))
            ApplySwap(slot, change);
    });
}

// Moves unlocks to the layout's bases while keeping their number, provided the layout has no more
// entries than there are unlocks. Zero marks a free array place. With 1, 2, 3, 4 unlocked and a
// layout on 1 and 5, base 5 takes a free place, n ends at 2, so 2 and 3 stay and 4 is cleared:
// four unlocks before and after.
void FormationWnd::RewriteUnlockedBases(int32_t (&unlocked)[18], const Layout& layout) {
    std::set<int> kept;
    for (int32_t id : unlocked)
        if (id) kept.insert(id);
    // Starts as the number of unlocks and drops by one per layout entry, so after the loop it
    // tells how many unlocks outside the layout may stay.
    int n = static_cast<int>(kept.size());
    for (const auto& entry : layout) {
        --n;
        if (kept.erase(entry.first)) continue;
        if (std::find(std::begin(unlocked), std::end(unlocked), entry.first) != std::end(unlocked)) continue;
        auto* free = std::find(std::begin(unlocked), std::end(unlocked), 0);
        if (free != std::end(unlocked)) *free = entry.first;
    }
    // What is left in the set is unlocked but not used by the layout. The set is ordered, so the
    // lowest ids are kept and the higher ones given up.
    for (int id : kept) {
        if (n >= 1) {
            --n;
            continue;
        }
        std::replace(std::begin(unlocked), std::end(unlocked), static_cast<int32_t>(id), 0);
    }
}

// The stores change at once; the battle follows one tower a frame from the next update on.
void FormationWnd::ApplySwap(int slot, int64_t change) {
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    const Layout layout = saves->LoadFormation(slot);
    Layout& field = saves->GetAllTowerInfo();
    // Has to be a copy taken before the assignment below, because field refers to the store
    // itself. It becomes the slot's new layout, which makes this an exchange and not a plain load.
    Layout old = field;
    field = layout;
    sGlobalData* record = saves->GetGlobalData(false);
    RewriteUnlockedBases(record->m_arrUnlockedBaseID, layout);
    // The change is signed, refund less cost, so a dearer layout lowers the money.
    record->m_llMoney += change;
    saves->SaveGlobalData(record, true);
    saves->SaveTowerData();
    saves->SaveFormation(slot, old);
    m_nSwapSlot = slot;
    // Leaving state 0 is what starts the work in update(); the wait window stays up until state 6
    // hides it.
    m_nSwapState = 1;
    m_nSwapStep = 0;
    UIManager::GetInstance()->ShowWndByType(WND_WAIT);
}

void FormationWnd::update(float) {
    // One state is handled per frame. States 2 and 3 repeat until their walk reports its end, and
    // all removals come before the first placement, so old towers neither occupy the bases nor
    // count against the limits. Outside a battle both walks end at once and the remaining states
    // still run.
    switch (m_nSwapState) {
        case 1:
            UIRemindManager::GetInstance()->Pause();
            DispatchCustomEvent(EVENT_BASE_CHANGE);
            m_nSwapState = 2;
            m_nSwapStep = 0;
            break;
        case 2:
            // The step is a position in the collection being walked, so it must return to zero
            // before the next walk starts on another one.
            if (!RemoveNextFieldTower()) m_nSwapState = 3, m_nSwapStep = 0;
            break;
        case 3:
            if (!PlaceNextSlotTower()) m_nSwapState = 4, m_nSwapStep = 0;
            break;
        case 4:
            UIManager::GetInstance()->OnMsgByType(WND_FUNC, "UpdateGridContent", 0, 0);
            m_nSwapState = 5;
            break;
        case 5:
            UIManager::GetInstance()->OnMsgByType(WND_FUNC, "AddTowerNum", 0, 0);
            // This slot now holds the former field, so its thumbnail is redrawn; the buttons of
            // all items are judged again because money, unlocks and field have changed.
            OnUpdateFormationItem(m_nSwapSlot);
            OnUpdateFormationSwapBtnState();
            m_nSwapState = 6;
            break;
        case 6:
            UIRemindManager::GetInstance()->Resmue();
            UIManager::GetInstance()->HideWndByType(WND_WAIT);
            m_nSwapState = 0;
            break;
        default:
            break;
    }
}

// Removes the tower of the next base that holds one; false when the walk has ended.
bool FormationWnd::RemoveNextFieldTower() {
    GameMainLayer* main = MainLayer();
    if (!main) return false;
    // Resumes by position: the step counts bases already passed, empty ones included. If only the
    // second and fourth of four bases hold towers, the first call removes the second and leaves
    // step 2, the next removes the fourth and leaves step 4, and the third returns false. This
    // relies on the bases keeping their order between frames.
    int index = 0;
    for (const auto& [baseID, base] : main->GetBases()) {
        if (index++ < m_nSwapStep) continue;
        ++m_nSwapStep;
        if (!base->GetTower()) continue;
        // A tower id of zero in the last field asks for removal; PlaceNextSlotTower puts the new
        // id there.
        sTowerChangeInfo change{baseID, 0, 0};
        DispatchCustomEvent(EVENT_TOWER_CHANGE, &change);
        return true;
    }
    return false;
}

// Places the tower of the next field record the battle can show; false when the walk has ended.
bool FormationWnd::PlaceNextSlotTower() {
    GameScene* scene = GameScene::GetInstance();
    GameMainLayer* main = MainLayer();
    if (!main) return false;
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    // Counts the towers of a type standing in the scene at this moment, including those placed in
    // earlier frames of the same walk.
    auto onField = [scene](int type) {
        int count = 0;
        for (const auto& entry : scene->GetAllTower()) {
            const sTowerInfo* tower =
                DataCenter::GetInstance()->GetTowerInfo(static_cast<TowerBase*>(entry.second)->GetTowerID());
            if (tower && tower->type == type) ++count;
        }
        return count;
    };
    int index = 0;
    // ApplySwap has already put the new layout into this store, so the walk goes over the towers
    // to be placed, resuming by position as the removal does.
    for (const auto& [baseID, record] : saves->GetAllTowerInfo()) {
        if (index++ < m_nSwapStep) continue;
        ++m_nSwapStep;
        const sTowerInfo* tower = TowerOf(record);
        if (!tower || !saves->IsTowerUnlockedByType(tower->type)) continue;
        // For limited types, a record is passed over once the scene holds as many as the store's
        // current number: with 2 available and 2 standing, a third stays unplaced.
        if (tower->numType && saves->GetNumTowerCurNumByType(tower->type) <= onField(tower->type)) continue;
        sTowerChangeInfo change{baseID, 0, record.m_nTowerID};
        // Copied before the event, so the saved direction is applied whatever the handlers do to
        // the record.
        engine::Vec2 aim = record.m_vec2AimDirection;
        DispatchCustomEvent(EVENT_TOWER_CHANGE, &change);
        // Looked up after the event, when the base may hold its new tower; if the base is absent
        // or still empty, there is nothing to aim.
        auto found = main->GetBases().find(baseID);
        if (found != main->GetBases().end()) {
            if (TowerBase* placed = found->second->GetTower()) {
                placed->SetAimDirection(aim);
                placed->Pause();
                placed->setVisible(false);
            }
        }
        return true;
    }
    return false;
}

// The thumbnail
// ----------------------------------------------------------------------------------------------

void FormationWnd::OnUpdateFormationItem(int slot) {
    sFormationItem* item = GetFormationItem(slot);
    if (!item) return;
    item->item->setVisible(true);
    if (!item->basePart) return;
    // Drops the sprites of the previous drawing, which would otherwise pile up under the new ones.
    item->basePart->removeAllChildren();
    const Layout& layout = SaveDataCenter::GetInstance()->LoadFormation(slot);
    float width = engine::Director::getInstance()->getVisibleSize().width;
    for (int half = 0; half < 2; ++half) {
        // Each slot owns two neighbouring textures: slot 2 uses 4 for its left half and 5 for its
        // right.
        engine::RenderTexture* target = HalfTexture(slot * 2 + half);
        RenderHalf(target, layout, half ? kLeftLastColumn + 1 : 0, half ? kGridColumns - 1 : kLeftLastColumn);
        engine::Sprite* sprite = engine::Sprite::createWithTexture(target->getTexture());
        if (!sprite) continue;
        // Render textures hold their rows bottom-up, so the sprite is flipped to appear upright.
        sprite->setFlippedY(true);
        sprite->setAnchorPoint(engine::Vec2::ZERO);
        sprite->setScale(0.5f);
        // The right half starts 25 short of the middle: at a visible width of 960 it sits at x =
        // 455.
        sprite->setPosition(half ? engine::Vec2(width * 0.5f - 25, 0) : engine::Vec2::ZERO);
        item->basePart->addChild(sprite);
    }
}

void FormationWnd::RenderHalf(engine::RenderTexture* target, const Layout& layout, int firstColumn,
                              int lastColumn) {
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData();
    const int maxBase = GetMaxUsableBaseID();
    DataCenter* tables = DataCenter::GetInstance();
    // A throwaway tree that is never added to the window; it exists only to be drawn into the
    // texture below.
    engine::Node* cells = engine::Node::create();
    for (int row = 0; row < 2; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            int baseID = kGrid[row][column];
            const sBaseInfo* base = tables->GetBaseInfo(baseID);
            // Bases beyond the current scene level are left out, but only while the reset count is
            // zero or less; after that they are drawn at any level.
            if (!base || (record->m_nResetCount <= 0 && baseID > maxBase)) continue;
            engine::Node* cell = engine::Node::create();
            // The column is counted from the half's first one, so grid column 8 in the right half
            // lands at x = 35 + 3 * 86 = 293.
            cell->setPosition(kCellX + kCellDX * (column - firstColumn), kCellY + kCellDY * row);
            auto entry = layout.find(baseID);
            const sTowerInfo* tower = entry == layout.end() ? nullptr : TowerOf(entry->second);
            AddTowerPreview(cell, tower ? tables->GetTowerViewInfo(tower->towerViewID) : nullptr, base->res);
            // Without a known tower the preview gets no view, and what it did add is greyed to
            // mark the base as empty.
            if (!tower)
                for (engine::Node* picture : cell->childrenInOrder()) picture->setColor(kEmptyCellTint);
            // The texture is a still picture drawn once, so animations started by the preview are
            // stopped.
            for (engine::Node* picture : cell->childrenInOrder()) picture->stopAllActions();
            cells->addChild(cell);
        }
    }
    // Cleared to transparent because the texture is reused and still holds the previous layout.
    target->beginWithClear(0, 0, 0, 0);
    cells->visit();
    target->end();
}
