/*
 * Lays a touchable cell over each base of the world and lets the player select a base or drag it
 * onto another to exchange the two. Cells are cloned from one template, kept in m_mapCells by base
 * id and placed from the base's position, so UpdateGridPos has to run after the world moves. A
 * touch starts a press, update turns a long enough press into a drag, and the end of the touch
 * swaps the bases in both the scene and the save data. Selection and snapping are passed to the
 * owning BuildPart, which shows the details and moves the world.
 */
#include "panels/grid_part.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "common/sound_manager.h"
#include "common/tools.h"
#include "data/data_center.h"
#include "data/save_data_center.h"
#include "data/tower_config.h"
#include "data/tower_save_info.h"
#include "engine/app/director.h"
#include "engine/platform/random_helper.h"
#include "panels/build_part.h"
#include "panels/panel_tools.h"
#include "panels/ui_remind_manager.h"
#include "tutorial/guid_manager.h"
#include "ui/localize_manager.h"
#include "ui/wnd_base.h"
#include "world/base.h"
#include "world/tower_base.h"

using namespace panel_tools;

namespace {

// Cells stand this far above their bases.
const engine::Vec2 kCellOffset(0, 25);
const float kLiftHeight = 10;
// A dragged cell near these screen x values scrolls the world.
const float kDragLeftEdge = 50;
const float kDragRightEdge = 430;
// Distance per second, since update multiplies it by dt: a frame of 0.5 s moves the world by 60.
const float kDragScrollSpeed = 120;
const int kBubbleTag = 1;

// Null without a scene, so most callers test the result before using it.
Base* SceneBase(int baseID) {
    GameScene* scene = GameScene::GetInstance();
    return scene ? scene->GetBaseByCfgID(baseID) : nullptr;
}

}  // namespace

GridPart* GridPart::create(engine::Node* root, BuildPart* owner) {
    return engine::create<GridPart>(root, owner);
}

bool GridPart::init(engine::Node* root, BuildPart* owner) {
    if (!root) return false;
    m_pRoot = root;
    m_pBuildPart = owner;
    m_pCellTemplate = WndBase::FindWidget(root, "CellPart");
    // The template's bubble position is remembered because ShowLockingCellBubble and
    // HideLockingCellBubble put a cell's bubble back there around its animation.
    if (engine::Node* talk = WndBase::FindWidget(m_pCellTemplate, "TalkBg2")) {
        m_bubbleHome = talk->getPosition();
        talk->setVisible(false);
    }
    SetVisible(m_pCellTemplate, false);
    root->setVisible(false);
    return true;
}

float GridPart::WorldX() {
    GameScene* scene = GameScene::GetInstance();
    return scene ? scene->GetLayer(SCENE_LAYER_WORLD)->getPositionX() : 0;
}

// Runs once: a known left-most id means the cells are already built. The "reset" message and
// OnShow set that id to 0 to let it run again.
void GridPart::InitCellContent() {
    if (m_nLeftMostBaseID >= 1) return;
    m_nLeftMostBaseID = GetLeftRightMostBaseID(m_nRightMostBaseID);
    Base* left = SceneBase(m_nLeftMostBaseID);
    Base* second = SceneBase(GetLeft2rdBaseID());
    // The width is the distance between the two left-most bases of one row, so bases at x 40 and
    // 90 give 50. When either is missing the default stands in.
    m_fCellWidth =
        left && second ? std::fabs(left->getPositionX() - second->getPositionX()) : kDefaultCellWidth;
    UpdateGridContent();
}

void GridPart::UpdateGridContent() {
    GameScene* scene = GameScene::GetInstance();
    if (!scene) return;
    // Sorting by id makes new cells join the root in id order, whatever the order of the scene's
    // container. Bases without info have no id and get no cell.
    std::map<int, Base*> byID;
    for (const auto& entry : scene->GetAllBase()) {
        if (entry.second->GetInfo()) byID[entry.second->GetInfo()->id] = entry.second;
    }
    for (const auto& entry : byID) UpdateSingleCell(entry.first);
    // SelectCell returns at once for the id already selected, so the id is cleared first to force
    // the highlight and the detail panel to be redrawn. With nothing selected the call compares 0
    // with 0 and does nothing.
    int selected = m_nSelectedBaseID;
    m_nSelectedBaseID = 0;
    SelectCell(selected);
}

// Only the first call for a base clones the template and hooks up the touches; later calls find
// the cell in the map and just place and redraw it.
void GridPart::UpdateSingleCell(int baseID) {
    Base* base = SceneBase(baseID);
    if (!base || !m_pCellTemplate) return;
    auto found = m_mapCells.find(baseID);
    if (found == m_mapCells.end()) {
        auto* model = dynamic_cast<engine::ui::Widget*>(m_pCellTemplate);
        engine::ui::Widget* clone = model ? model->clone() : nullptr;
        if (!clone) return;
        sCellPart cell;
        cell.cell = clone;
        cell.bg = WndBase::FindWidget(clone, "Bg");
        cell.bgWhite = WndBase::FindWidget(clone, "BgWhite");
        cell.base = WndBase::FindWidget(clone, "Base");
        cell.lockTag = WndBase::FindWidget(clone, "LockTag");
        cell.moneyIcon = WndBase::FindWidget(clone, "MoneyIcon");
        cell.moneyText = WndBase::FindWidget(clone, "MoneyText");
        cell.talkBg = WndBase::FindWidget(clone, "TalkBg2");
        cell.talkText = WndBase::FindWidget(cell.talkBg, "Text");
        cell.remindMark = WndBase::FindWidget(clone, "remindMark");
        // SelectCell shows one background or the other, so both need the listener. Touches are not
        // swallowed, which lets what lies behind the cell receive them too.
        for (engine::Node* touchable : {cell.bg, cell.bgWhite}) {
            if (auto* widget = dynamic_cast<engine::ui::Widget*>(touchable)) {
                widget->setTouchEnabled(true);
                widget->setSwallowTouches(false);
                widget->addTouchEventListener(
                    [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                        OnCellBtnClick(sender, type);
                    });
            }
        }
        SetVisible(cell.talkBg, false);
        SetVisible(cell.remindMark, false);
        clone->setVisible(true);
        m_pRoot->addChild(clone);
        found = m_mapCells.emplace(baseID, cell).first;
    }
    PlaceCell(baseID, found->second);
    DrawCellBase(baseID, found->second);
    LocalizeManager::GetInstance()->UpdateAllFont(found->second.moneyText);
}

// Goes from the base layer through screen space into the root's space, so the cell follows any
// shift of the layer. A base at (100, 200) gives (100, 225) with the offset, and with the layer at
// (-60, 0) and unscaled that is (40, 225) on screen.
void GridPart::PlaceCell(int baseID, sCellPart& cell) {
    Base* base = SceneBase(baseID);
    GameScene* scene = GameScene::GetInstance();
    engine::Node* layer =
        scene && scene->GetMainLayer() ? scene->GetMainLayer()->GetLayer(MAIN_LAYER_BASE) : nullptr;
    if (!base || !layer) return;
    engine::Vec2 world = layer->convertToWorldSpace(base->getPosition() + kCellOffset);
    cell.cell->setPosition(m_pRoot->convertToNodeSpace(world));
}

// The base must exist, which UpdateSingleCell has checked before calling.
void GridPart::DrawCellBase(int baseID, sCellPart& cell) {
    Base* base = SceneBase(baseID);
    bool unlocked = base->IsUnLock();
    for (engine::Node* node : {cell.lockTag, cell.moneyIcon, cell.moneyText}) SetVisible(node, !unlocked);
    SetVisible(cell.base, unlocked);
    if (!unlocked) {
        // The price depends on how many bases are unlocked already and not on this one, so all
        // locked cells show the same amount.
        SaveDataCenter* saves = SaveDataCenter::GetInstance();
        SetText(cell.moneyText,
                GetMoneyString(DataCenter::GetInstance()->GetBasePrice(saves->GetBaseUnlockNum())));
        cell.viewID = 0;
        return;
    }
    TowerBase* tower = base->GetTower();
    const sTowerViewInfo* view = tower ? tower->GetInfo() : nullptr;
    int viewID = view ? view->id : 0;
    if (viewID == cell.viewID && cell.base && cell.base->getChildrenCount() > 0) return;
    if (!cell.base) return;
    cell.base->removeAllChildren();
    AddTowerPreview(cell.base, view, base->GetInfo() ? base->GetInfo()->res : "");
    cell.viewID = viewID;
}

// All cells are set back to the plain background first, so at most one stays white. An id without
// a cell clears the highlight but is still passed to the detail panel.
void GridPart::SelectCell(int baseID) {
    if (baseID == m_nSelectedBaseID) return;
    for (auto& entry : m_mapCells) {
        SetVisible(entry.second.bg, true);
        SetVisible(entry.second.bgWhite, false);
    }
    m_nSelectedBaseID = baseID;
    if (sCellPart* cell = GetCellPartByBaseID(baseID)) {
        SetVisible(cell->bgWhite, true);
        SetVisible(cell->bg, false);
    }
    if (m_pBuildPart) m_pBuildPart->ShowCellDetailPart(baseID);
}

GridPart::sCellPart* GridPart::GetCellPartByBaseID(int baseID) {
    auto found = m_mapCells.find(baseID);
    return found == m_mapCells.end() ? nullptr : &found->second;
}

// Finds the cell whose background was touched, in either look; baseID is 0 when the node belongs
// to no cell, which OnCellBtnClick tests for.
GridPart::sCellPart* GridPart::GetCellPartByNode(engine::Node* node, int& baseID) {
    baseID = 0;
    for (auto& entry : m_mapCells) {
        if (entry.second.bg == node || entry.second.bgWhite == node) {
            baseID = entry.first;
            return &entry.second;
        }
    }
    return nullptr;
}

void GridPart::UpdateGridPos() {
    for (auto& entry : m_mapCells) {
        // The dragged cell follows the finger and must not be pulled back to its base while the
        // world scrolls.
        if (entry.first != m_nDraggingBaseID) PlaceCell(entry.first, entry.second);
    }
}

int GridPart::GetLeftRightMostBaseID(int& rightMost) {
    int leftMost = 0;
    rightMost = 0;
    GameScene* scene = GameScene::GetInstance();
    if (!scene) return 0;
    float minX = 0;
    float maxX = 0;
    for (const auto& entry : scene->GetAllBase()) {
        Base* base = entry.second;
        if (!base->GetInfo()) continue;
        float x = base->getPositionX();
        // Id 0 stands for "none yet", so the first base is taken whatever its x and the starting 0
        // in minX is never compared. On equal x the base met first stays.
        if (!leftMost || x < minX) {
            leftMost = base->GetInfo()->id;
            minX = x;
        }
        if (!rightMost || x > maxX) {
            rightMost = base->GetInfo()->id;
            maxX = x;
        }
    }
    return leftMost;
}

// Looks only at bases with exactly the same y as the left-most one, so that the difference in x is
// the spacing within a row. Returns 0 when that row has no other base.
int GridPart::GetLeft2rdBaseID() {
    int right = 0;
    Base* left = SceneBase(GetLeftRightMostBaseID(right));
    GameScene* scene = GameScene::GetInstance();
    if (!left || !scene) return 0;
    int found = 0;
    float minX = 0;
    for (const auto& entry : scene->GetAllBase()) {
        Base* base = entry.second;
        if (base == left || !base->GetInfo() || base->getPositionY() != left->getPositionY()) continue;
        if (!found || base->getPositionX() < minX) {
            found = base->GetInfo()->id;
            minX = base->getPositionX();
        }
    }
    return found;
}

float GridPart::GetLeftMostCellLeftEdgePosXInWorld() {
    Base* base = SceneBase(m_nLeftMostBaseID);
    return base ? base->getPositionX() - m_fCellWidth / 2 : 0;
}

float GridPart::GetRightMostCellRightEdgePosXInWorld() {
    Base* base = SceneBase(m_nRightMostBaseID);
    return base ? base->getPositionX() + m_fCellWidth / 2 : 0;
}

// Finds the cell edge nearest to a screen edge and the shift that makes them meet. With the world
// at x = L and a screen V wide, the visible part of the world runs from -L to V - L, and all
// comparisons are made in those world coordinates. A positive shift moves the world to the right.
float GridPart::GetScreenEdgeClosetCellPositionX(int* baseID, bool* left, float* shift) {
    float L = WorldX();
    float V = engine::Director::getInstance()->getVisibleSize().width;
    float w = m_fCellWidth;
    float rightEdge = GetRightMostCellRightEdgePosXInWorld();
    // The last cell ends inside the screen, so its right edge is pulled to the screen's. With V =
    // 480, L = -200 and the edge at 650, the visible part ends at 680 and the shift is 30.
    if (rightEdge <= V - L) {
        *baseID = m_nRightMostBaseID;
        *left = false;
        *shift = (V - L) - rightEdge;
        return rightEdge;
    }
    // The same for the first cell at the left: with L = 0 and its left edge at 20 the shift is
    // -20.
    float leftEdge = GetLeftMostCellLeftEdgePosXInWorld();
    if (leftEdge >= -L) {
        *baseID = m_nLeftMostBaseID;
        *left = true;
        *shift = -L - leftEdge;
        return leftEdge;
    }
    // Otherwise the cells overrun both sides, and each base offers its left edge against the
    // screen's left and its right edge against the right. With V = 480, L = -130 and w = 50, a
    // base at 150 has its left edge at 125, 5 short of 130, so a shift of 5 would bring the world
    // to -125 and that edge to screen x 0.
    float best = 100000000.0f;
    float result = 0;
    *baseID = 0;
    *shift = 0;
    // A scene is required from here on; GetClosetCellSnapPosX tests for one before calling.
    GameScene* scene = GameScene::GetInstance();
    for (const auto& entry : scene->GetAllBase()) {
        float x = entry.second->getPositionX();
        float a = std::fabs(x - w / 2 + L);
        float b = std::fabs(x + w / 2 - (V - L));
        bool isLeft = a < b;
        float distance = isLeft ? a : b;
        if (distance >= best) continue;
        best = distance;
        *baseID = entry.second->GetInfo() ? entry.second->GetInfo()->id : 0;
        *left = isLeft;
        *shift = isLeft ? -(x - w / 2 + L) : -(x + w / 2 - (V - L));
        result = isLeft ? x - w / 2 : x + w / 2;
    }
    return result;
}

float GridPart::GetClosetCellSnapPosX() {
    GameScene* scene = GameScene::GetInstance();
    if (!scene) return 0;
    int baseID = 0;
    bool left = false;
    float shift = 0;
    GetScreenEdgeClosetCellPositionX(&baseID, &left, &shift);
    float x = WorldX() + shift;
    float V = engine::Director::getInstance()->getVisibleSize().width;
    float width = scene->GetWorldSize().width;
    // Keeps the world from leaving a gap at either side. With V = 480 and a width of 1000, x stays
    // between -520 and 0. The right side is tested last and so wins for a world narrower than the
    // screen: a width of 400 gives x = 80.
    if (x > 0) x = 0;
    if (x + width < V) x = V - width;
    return x;
}

void GridPart::OnShow() {
    BasePart::OnShow();
    m_nLeftMostBaseID = GetLeftRightMostBaseID(m_nRightMostBaseID);
    // InitCellContent does nothing while a left-most id is set, so the id is put aside as 0 for
    // the call and restored after it.
    if (m_mapCells.empty()) {
        int left = m_nLeftMostBaseID;
        m_nLeftMostBaseID = 0;
        InitCellContent();
        m_nLeftMostBaseID = left;
    }
    UpdateGridPos();
    // The first showing selects base 5. Later ones send the kept selection to the detail panel
    // directly, because SelectCell would return early for an unchanged id.
    if (m_nSelectedBaseID == 0) {
        SelectCell(5);
    } else if (m_pBuildPart) {
        m_pBuildPart->ShowCellDetailPart(m_nSelectedBaseID);
    }
    if (m_pBuildPart) m_pBuildPart->SnapToX(GetClosetCellSnapPosX());
    UIRemindManager::GetInstance()->AddCallBack(
        this, [this](int type, int subType, bool on) { OnRemind(type, subType, on); });
}

void GridPart::OnHide() {
    BasePart::OnHide();
    UIRemindManager::GetInstance()->RemoveCallBack(this);
}

void GridPart::OnMsg(std::string name, int, int) {
    if (name == "UpdateGridContent") {
        UpdateGridContent();
    } else if (name == "ShowLockingCellBubble") {
        ShowLockingCellBubble();
    } else if (name == "HideLockingCellBubble") {
        HideLockingCellBubble();
    } else if (name == "reset") {
        // Clearing the map and both ids makes the next OnShow clone new cells and select from the
        // start.
        for (auto& entry : m_mapCells) entry.second.cell->removeFromParent();
        m_mapCells.clear();
        m_nLeftMostBaseID = 0;
        m_nSelectedBaseID = 0;
    } else if (name == "SelectBaseWithPlant") {
        // Takes the lowest base id whose cell was last drawn with a tower. It reads the cell's
        // viewID and not the scene, so the cells must have been redrawn since the last change.
        for (auto& entry : m_mapCells) {
            if (entry.second.viewID > 0) {
                SelectCell(entry.first);
                break;
            }
        }
    }
}

void GridPart::update(float dt) {
    // The time stops counting once it reaches kLiftTime, so the lift happens in just one frame of
    // a press. A locked base can be pressed and selected but is never lifted.
    if (m_bPressed && m_fPressTime < kLiftTime) {
        m_fPressTime += dt;
        Base* base = SceneBase(m_nPressingBaseID);
        if (m_fPressTime >= kLiftTime && base && base->IsUnLock()) {
            m_nDraggingBaseID = m_nPressingBaseID;
            if (sCellPart* cell = GetCellPartByBaseID(m_nDraggingBaseID))
                cell->cell->setPositionY(cell->cell->getPositionY() + kLiftHeight);
        }
    }
    GameScene* scene = GameScene::GetInstance();
    if (!IsDraggingCellBase() || m_nEdgeDirection == 0 || !scene) return;
    engine::Node* world = scene->GetLayer(SCENE_LAYER_WORLD);
    float V = engine::Director::getInstance()->getVisibleSize().width;
    // Direction -1, the finger at the left edge, moves the world right to uncover what lies to the
    // left; 1 moves it the other way.
    float x = world->getPositionX() - m_nEdgeDirection * kDragScrollSpeed * dt;
    // Only the side being scrolled towards is limited: x stops at 0 going left and at V minus the
    // world's width going right, which is -520 for 480 and 1000.
    x = m_nEdgeDirection < 0 ? std::min(x, 0.0f) : std::max(x, V - scene->GetWorldSize().width);
    world->setPositionX(x);
    // The cells do not move with the world layer by themselves and are placed anew after each
    // scroll step.
    UpdateGridPos();
}

bool GridPart::IsOver(const sCellPart& cell, engine::Vec2 point) {
    for (engine::Node* node : {cell.bg, cell.bgWhite}) {
        auto* widget = dynamic_cast<engine::ui::Widget*>(node);
        if (widget && widget->hitTest(point)) return true;
    }
    return false;
}

void GridPart::OnCellBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    switch (type) {
        // The cell is selected as soon as it is touched, before it is known whether the touch
        // becomes a drag. The id kept here is what the later steps work with.
        case engine::ui::Widget::TouchEventType::BEGAN: {
            int baseID = 0;
            GetCellPartByNode(widget, baseID);
            if (baseID <= 0) return;
            m_nPressingBaseID = baseID;
            m_bPressed = true;
            SelectCell(baseID);
            break;
        }
        case engine::ui::Widget::TouchEventType::MOVED:
            OnCellTouchMoved(widget);
            break;
        case engine::ui::Widget::TouchEventType::ENDED:
            OnCellTouchEnded(widget);
            break;
        case engine::ui::Widget::TouchEventType::CANCELED:
            ResetPress();
            break;
    }
}

void GridPart::OnCellTouchMoved(engine::ui::Widget* widget) {
    engine::Vec2 point = widget->getTouchMovePosition();
    if (!IsDraggingCellBase()) {
        sCellPart* pressed = GetCellPartByBaseID(m_nPressingBaseID);
        // Before the lift, sliding off the pressed cell ends the press, so a swipe across the grid
        // does not pick up a base.
        if (!pressed || !IsOver(*pressed, point)) ResetPress();
        return;
    }
    sCellPart* dragged = GetCellPartByBaseID(m_nDraggingBaseID);
    if (!dragged) {
        ResetPress();
        return;
    }
    dragged->cell->setPosition(dragged->cell->getParent()->convertToNodeSpace(point));
    // Screen x 40 gives -1, 450 gives 1 and 200 gives 0; update does the scrolling, so it goes on
    // while the finger rests at the edge.
    m_nEdgeDirection = point.x < kDragLeftEdge ? -1 : point.x > kDragRightEdge ? 1 : 0;
    // The cell under the finger is hidden as the place for the drop and comes back when the finger
    // moves on; OnCellTouchEnded shows them all again.
    for (auto& entry : m_mapCells) {
        if (entry.first != m_nDraggingBaseID) entry.second.cell->setVisible(!IsOver(entry.second, point));
    }
}

void GridPart::OnCellTouchEnded(engine::ui::Widget* widget) {
    SoundManager::GetInstance()->PlayEffect("click");
    m_nEdgeDirection = 0;
    if (IsDraggingCellBase()) {
        int from = m_nDraggingBaseID;
        Base* source = SceneBase(from);
        // The source is looked up again at the drop, and if it is gone or locked by then the drag
        // is dropped and the grid redrawn from the scene.
        if (!source || !source->IsUnLock()) {
            ResetPress();
            UpdateGridContent();
            return;
        }
        engine::Vec2 point = widget->getTouchEndPosition();
        int target = 0;
        // The loop has no early exit because it must also make every cell visible again; the first
        // cell hit in id order becomes the target, and the source itself does not count.
        for (auto& entry : m_mapCells) {
            entry.second.cell->setVisible(true);
            if (!target && entry.first != from && IsOver(entry.second, point)) target = entry.first;
        }
        // The redraw comes after the swap so the cells show the new towers, and the selection then
        // moves to the target, following the dragged base.
        if (target) {
            SwapBases(from, target);
            ResetPress();
            UpdateGridContent();
            SelectCell(target);
            if (m_pBuildPart) m_pBuildPart->SnapToX(GetClosetCellSnapPosX());
            return;
        }
    }
    // Taps and drops outside other cells end here with nothing swapped. With the dragging id
    // cleared, the next UpdateGridPos puts the dropped cell back over its base.
    ResetPress();
    if (m_pBuildPart) m_pBuildPart->SnapToX(GetClosetCellSnapPosX());
}

// Exchanges towers and lock states in the save data and in the scene together, so the two keep
// agreeing. Both ids must name bases of the scene and the source must be unlocked. The caller
// redraws the grid afterwards.
void GridPart::SwapBases(int from, int to) {
    Base* a = SceneBase(from);
    Base* b = SceneBase(to);
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    if (a->GetTower() || b->GetTower()) {
        // Both records are read before either is written.
        sTowerSaveInfo none;
        // Tower id 0 marks an empty base: moving a tower from base 3 to an empty base 7 writes the
        // tower to record 7 and 0 to record 3.
        none.m_nTowerID = 0;
        const sTowerSaveInfo* savedA = saves->GetTowerInfoByBaseID(from);
        const sTowerSaveInfo* savedB = saves->GetTowerInfoByBaseID(to);
        // Copies are taken because the first write goes to the record savedB may point at, and the
        // second write still needs its old content.
        sTowerSaveInfo recA = savedA ? *savedA : none;
        sTowerSaveInfo recB = savedB ? *savedB : none;
        saves->SetTowerInfoDontSendEvent(to, recA.m_nTowerID, engine::Vec2::ZERO, recA.m_fStartDelay,
                                         recA.m_fEndDelay, &recA.m_sWordParam);
        saves->SetTowerInfoDontSendEvent(from, recB.m_nTowerID, engine::Vec2::ZERO, recB.m_fStartDelay,
                                         recB.m_fEndDelay, &recB.m_sWordParam);
        TowerBase* towerA = a->GetTower();
        TowerBase* towerB = b->GetTower();
        a->SetTower(towerB);
        b->SetTower(towerA);
        // Pairs each tower with its new base, as the bases were exchanged just above; a null tower
        // means that side was empty. A base at (200, 100) with a view offset of (0, 10) puts its
        // tower at (200, 110).
        for (auto [tower, base] : {std::pair<TowerBase*, Base*>{towerA, b}, {towerB, a}}) {
            if (!tower) continue;
            const sTowerViewInfo* view = tower->GetInfo();
            tower->setPosition(base->getPosition() + (view ? view->baseOffset : engine::Vec2::ZERO));
            tower->SetBase(base);
            tower->SetAimDirection(engine::Vec2::ZERO);
        }
    }
    // Read before OnUnLock below changes it. The source takes over the target's lock, so dragging
    // onto a locked base unlocks that one and locks the source, and the number of unlocked bases
    // stays the same.
    bool targetWasLocked = !b->IsUnLock();
    saves->SetBaseLockDontSendEvent(from, targetWasLocked);
    saves->SetBaseLockDontSendEvent(to, false);
    b->OnUnLock();
    if (targetWasLocked) {
        a->OnLock();
    } else {
        a->OnUnLock();
    }
}

// The press time must go back to 0 with the ids: update counts only below kLiftTime, so a full
// time left over would keep the next press from ever lifting.
void GridPart::ResetPress() {
    m_nPressingBaseID = 0;
    m_nDraggingBaseID = 0;
    m_fPressTime = 0;
    m_bPressed = false;
}

// The signal only says that something changed; its on flag is ignored and each cell's mark is
// worked out afresh from money, tables and save data.
void GridPart::OnRemind(int type, int, bool) {
    if (type != REMIND_BUILD_GRID) return;
    GameScene* scene = GameScene::GetInstance();
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData();
    if (!scene || !record) return;
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    DataCenter* tables = DataCenter::GetInstance();
    int64_t money = record->m_llMoney;
    int64_t basePrice = tables->GetBasePrice(saves->GetBaseUnlockNum());
    const sTowerInfo* first = tables->GetTowerInfo(101);
    // An empty base is worth a mark if tower 101 is affordable, or failing that, if some type with
    // numType set is not yet at its maximum; the loop stops at the first such type.
    bool canBuild = first && money >= first->cost;
    for (int type2 : tables->GetAllTowerType()) {
        if (canBuild) break;
        const sTowerInfo* tower = tables->GetTowerTypeFirstLevelTowerInfo(type2);
        canBuild = tower && tower->numType && !saves->IsNumTowerIsMaxByType(type2);
    }
    // Locked bases are marked when the next unlock is affordable, empty ones by canBuild, occupied
    // ones when the next level exists and is affordable. With 120 money, a base price of 200,
    // tower 101 at 100 and an upgrade at 150, only the empty cells are marked.
    for (auto& entry : m_mapCells) {
        Base* base = SceneBase(entry.first);
        if (!base) continue;
        bool on = false;
        if (!base->IsUnLock()) {
            on = money >= basePrice;
        } else if (!base->GetTower()) {
            on = canBuild;
        } else {
            const sTowerSaveInfo* placed = saves->GetTowerInfoByBaseID(entry.first);
            const sTowerInfo* next = placed ? tables->GetTowerNextLevelInfo(placed->m_nTowerID) : nullptr;
            on = next && money >= next->cost;
        }
        SetRemindMarkKept(entry.second.remindMark, on);
    }
}

void GridPart::ShowLockingCellBubble() {
    sCellPart* current = GetCellPartByBaseID(m_nBubbleBaseID);
    // One bubble at a time: while the current one is visible a further request changes nothing.
    if (current && current->talkBg && current->talkBg->isVisible()) return;
    std::vector<int> locked;
    for (auto& entry : m_mapCells) {
        Base* base = SceneBase(entry.first);
        if (base && !base->IsUnLock()) locked.push_back(entry.first);
    }
    if (locked.empty()) return;
    // Shuffles the ids and uses the first, so the bubble appears over a random locked base; with a
    // single id the loop does not run.
    for (size_t i = 1; i < locked.size(); ++i) std::swap(locked[i], locked[lrand48() % (i + 1)]);
    m_nBubbleBaseID = locked.front();
    sCellPart* cell = GetCellPartByBaseID(m_nBubbleBaseID);
    if (!cell->talkBg) return;
    cell->talkBg->setPosition(m_bubbleHome);
    cell->talkBg->setVisible(true);
    cell->talkBg->setScale(0.1f);
    // The tag is what lets HideLockingCellBubble stop this action before it has finished.
    RunNamedAction(cell->talkBg, "LockingCellBubbleAction", kBubbleTag);
    // Picks one of the three texts LockingBaseTalk1 to LockingBaseTalk3.
    SetText(cell->talkText, Localized("LockingBaseTalk" + std::to_string(engine::random_int(1, 3))));
    LocalizeManager::GetInstance()->UpdateAllFont(cell->talkBg);
    if (GuidManager* guide = GuidManager::GetInstance())
        guide->StartMaskPoint(
            cell->bg ? cell->bg->convertToWorldSpace(engine::Vec2::ZERO) : engine::Vec2::ZERO, 90);
}

void GridPart::HideLockingCellBubble() {
    sCellPart* cell = GetCellPartByBaseID(m_nBubbleBaseID);
    if (cell && cell->talkBg) {
        cell->talkBg->setPosition(m_bubbleHome);
        cell->talkBg->setVisible(false);
        cell->talkBg->stopAllActionsByTag(kBubbleTag);
        // The mask ends only with a bubble that existed.
        if (GuidManager* guide = GuidManager::GetInstance()) guide->EndMaskPoint();
    }
    // No cell has the id -1, so the next request finds no current bubble and picks a base anew.
    m_nBubbleBaseID = -1;
}
