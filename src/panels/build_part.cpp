/*
 * Ties the base grid and the three detail panels together and scrolls the battle world under them.
 * The touch listener only keeps m_vecTouches up to date; update turns that list, or a pending
 * snap, into a new x of the world layer and then has the grid follow. Lifting the last finger asks
 * the grid for a snap position and starts the snap. OnShow enables the listener and OnHide
 * disables it, while ShowCellDetailPart picks the detail panel from the save data.
 */
#include "panels/build_part.h"

#include <algorithm>

#include "app/game_scene.h"
#include "data/save_data_center.h"
#include "engine/app/director.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_touch_all_at_once.h"
#include "engine/events/touch.h"
#include "panels/build_tower_part.h"
#include "panels/grid_part.h"
#include "panels/unlock_base_part.h"
#include "panels/upgrade_tower_part.h"
#include "ui/wnd_base.h"

BuildPart* BuildPart::create(engine::Node* root, engine::Node* greyBg) {
    return engine::create<BuildPart>(root, greyBg);
}

BuildPart::~BuildPart() {
    for (BasePart*& part : m_pSubParts) {
        if (part) part->release();
        part = nullptr;
    }
    // The listener's callbacks hold this object's pointer, so it has to leave the dispatcher
    // before the object is gone.
    if (m_pListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_pListener);
        m_pListener->release();
    }
}

bool BuildPart::init(engine::Node* root, engine::Node* greyBg) {
    if (!root) return false;
    m_pRoot = root;
    m_pGreyBg = greyBg;
    m_pGridPart = GridPart::create(WndBase::FindWidget(root, "GridPart"), this);
    m_pUpgradeTowerPart = UpgradeTowerPart::create(WndBase::FindWidget(root, "UpgradeTowerPart"), this);
    m_pUnlockBasePart = UnlockBasePart::create(WndBase::FindWidget(root, "UnlockBasePart"), this);
    m_pBuildTowerPart = BuildTowerPart::create(WndBase::FindWidget(root, "BuildTowerPart"), this);
    m_pSubParts[BUILD_SUB_BUILD_TOWER] = m_pBuildTowerPart;
    m_pSubParts[BUILD_SUB_UPGRADE_TOWER] = m_pUpgradeTowerPart;
    m_pSubParts[BUILD_SUB_UNLOCK_BASE] = m_pUnlockBasePart;
    m_pSubParts[BUILD_SUB_GRID] = m_pGridPart;
    // These retains also keep the typed pointers such as m_pGridPart valid, which hold no
    // reference of their own. The panels start hidden.
    for (BasePart* part : m_pSubParts) {
        if (!part) continue;
        part->retain();
        part->OnHide();
    }
    // Without a grey background there is no listener, and so no scrolling by touch.
    if (greyBg) {
        m_pListener = engine::EventListenerTouchAllAtOnce::create();
        m_pListener->retain();
        m_pListener->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event*) {
            OnTouchesBegan(t);
        };
        m_pListener->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event*) {
            OnTouchesMoved(t);
        };
        // A cancelled touch is handled like a lifted one; otherwise its entry would stay in the
        // list and could scroll the world with no finger down.
        auto ended = [this](const std::vector<engine::Touch*>& t, engine::Event*) { OnTouchesEnded(t); };
        m_pListener->onTouchesEnded = ended;
        m_pListener->onTouchesCancelled = ended;
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            m_pListener, greyBg);
        m_pListener->setEnabled(false);
    }
    return true;
}

void BuildPart::OnShow() {
    BasePart::OnShow();
    if (m_pListener) m_pListener->setEnabled(true);
    // Only the grid opens with the tab; a detail panel waits for ShowCellDetailPart.
    if (m_pGridPart) m_pGridPart->OnShow();
}

void BuildPart::OnHide() {
    for (BasePart* part : m_pSubParts) {
        if (part) part->OnHide();
    }
    BasePart::OnHide();
    if (m_pListener) m_pListener->setEnabled(false);
    // The disabled listener will not report the lifting of fingers that are down now, so their
    // entries are dropped here.
    m_vecTouches.clear();
}

void BuildPart::OnMsg(std::string name, int a, int b) {
    for (BasePart* part : m_pSubParts) {
        if (part) part->OnMsg(name, a, b);
    }
}

BasePart* BuildPart::GetSubPart(int i) {
    return i >= 0 && i < BUILD_SUB_COUNT ? m_pSubParts[i] : nullptr;
}

bool BuildPart::IsPartVisible(int i) {
    BasePart* part = GetSubPart(i);
    return part && part->IsVisible();
}

void BuildPart::ShowCellDetailPart(int baseID) {
    // Relies on the enum order: 0 to 2 are the detail panels and 3, the grid, stays open.
    for (int i = BUILD_SUB_BUILD_TOWER; i <= BUILD_SUB_UNLOCK_BASE; ++i) {
        if (m_pSubParts[i]) m_pSubParts[i]->OnHide();
    }
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    if (!saves->IsBaseUnlock(baseID)) {
        if (!m_pUnlockBasePart) return;
        m_pUnlockBasePart->SetCurBaseID(baseID);
        m_pUnlockBasePart->OnShow();
    } else if (saves->GetTowerInfoByBaseID(baseID)) {
        if (!m_pUpgradeTowerPart) return;
        m_pUpgradeTowerPart->SetCurBaseID(baseID);
        m_pUpgradeTowerPart->OnShow();
    } else if (m_pBuildTowerPart) {
        m_pBuildTowerPart->SetCurBaseID(baseID);
        m_pBuildTowerPart->OnShow();
    }
}

// Only sets the target; ScrollWorld does the moving over the next frames.
void BuildPart::SnapToX(float x) {
    m_bSnapping = true;
    m_fSnapTargetX = x;
}

float BuildPart::GetSnapToCellPosX() {
    return m_pGridPart ? m_pGridPart->GetClosetCellSnapPosX() : 0;
}

void BuildPart::UpdateSingleCell(int baseID) {
    if (m_pGridPart) m_pGridPart->UpdateSingleCell(baseID);
}

void BuildPart::UpdateGridContent() {
    if (m_pGridPart) m_pGridPart->UpdateGridContent();
}

void BuildPart::InitCell() {
    if (m_pGridPart) m_pGridPart->InitCellContent();
}

void BuildPart::update(float dt) {
    // The world moves first, so the sub-panels update against its new position.
    ScrollWorld(dt);
    for (BasePart* part : m_pSubParts) {
        if (part) part->update(dt);
    }
}

void BuildPart::ScrollWorld(float dt) {
    GameScene* scene = GameScene::GetInstance();
    if (!scene) return;
    engine::Node* world = scene->GetLayer(SCENE_LAYER_WORLD);
    float x = world->getPositionX();
    if (m_bSnapping) {
        float d = m_fSnapTargetX - x;
        // The extra 10 keeps the speed from fading to nothing near the target. From 0 to -100 with
        // dt 0.016, v is -110 and the first step is -17.6; with only -1 left, v is -11, the step
        // of -1.76 passes the target, and x is set exactly onto it.
        float v = d < 0 ? d - 10 : d + 10;
        x += v * dt * 10;
        if ((v >= 0 && x >= m_fSnapTargetX) || (v < 0 && x <= m_fSnapTargetX)) {
            x = m_fSnapTargetX;
            m_bSnapping = false;
        }
        world->setPositionX(x);
    } else if (!m_vecTouches.empty() && !(m_pGridPart && m_pGridPart->IsDraggingCellBase())) {
        // The first tracked finger in an edge zone decides, even if another one rests at the
        // opposite edge. Dragging a cell base turns this scrolling off.
        auto edge = std::find_if(m_vecTouches.begin(), m_vecTouches.end(), [](const sTouchInfo& touch) {
            return touch.location.x <= kLeftEdge || touch.location.x > kRightEdge;
        });
        if (edge == m_vecTouches.end()) return;
        float visible = engine::Director::getInstance()->getVisibleSize().width;
        float width = scene->GetWorldSize().width;
        if (edge->location.x <= kLeftEdge) {
            // x stays at or below 0, so the world's left end never moves into the screen.
            x = std::min(0.0f, x + kEdgeScrollSpeed * dt);
        } else {
            x -= kEdgeScrollSpeed * dt;
            // The right end stops at the screen's right side: a world 1000 wide on a 480 wide
            // screen stops at x -520.
            if (x + width < visible) x = visible - width;
        }
        world->setPositionX(x);
    } else {
        return;
    }
    if (m_pGridPart) m_pGridPart->UpdateGridPos();
}

void BuildPart::OnTouchesBegan(const std::vector<engine::Touch*>& touches) {
    // A press on a cell base belongs to the grid, so it is neither tracked here nor allowed to
    // stop a snap.
    if (m_pGridPart && m_pGridPart->IsPressingCellBase()) return;
    for (engine::Touch* touch : touches) {
        auto known = std::find_if(m_vecTouches.begin(), m_vecTouches.end(),
                                  [touch](const sTouchInfo& info) { return info.id == touch->getID(); });
        if (known == m_vecTouches.end()) m_vecTouches.push_back({touch->getID(), touch->getLocation()});
    }
    // A new finger takes over from a running snap.
    m_bSnapping = false;
}

void BuildPart::OnTouchesMoved(const std::vector<engine::Touch*>& touches) {
    if (m_pGridPart && m_pGridPart->IsDraggingCellBase()) return;
    for (engine::Touch* touch : touches) {
        for (sTouchInfo& info : m_vecTouches) {
            // Only fingers recorded in OnTouchesBegan are followed; unknown ids are ignored.
            if (info.id == touch->getID()) info.location = touch->getLocation();
        }
    }
}

void BuildPart::OnTouchesEnded(const std::vector<engine::Touch*>& touches) {
    if (m_pGridPart && m_pGridPart->IsDraggingCellBase()) return;
    for (engine::Touch* touch : touches) {
        m_vecTouches.erase(
            std::remove_if(m_vecTouches.begin(), m_vecTouches.end(),
                           [touch](const sTouchInfo& info) { return info.id == touch->getID(); }),
            m_vecTouches.end());
    }
    // The snap waits for the last tracked finger. While one remains, the world stays under its
    // control.
    if (m_vecTouches.empty()) {
        SnapToX(GetSnapToCellPosX());
    } else {
        m_bSnapping = false;
    }
}
