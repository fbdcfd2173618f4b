/*
 * Builds the shown player's battlefield from data rows and saved towers, then drives it from
 * touches, custom change events and the frame update. The touch handlers keep a list of the
 * fingers that are down and, in boss aim mode, turn the towers; scrolling and coin catching read
 * that list once a frame. Bases are filed by config id in one map, through which the event
 * handlers reach the base whose tower or lock state changed. The sub-layers must exist before
 * collectors and bases are made, since both are added into them.
 */
#include "app/game_main_layer.h"

#include <algorithm>

#include "app/game_scene.h"
#include "app/game_world_layer.h"
#include "app/platform.h"
#include "common/custom_events.h"
#include "common/sound_manager.h"
#include "common/tools.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "data/tower_config.h"
#include "data/tower_save_info.h"
#include "effects/particle_manager.h"
#include "engine/app/director.h"
#include "engine/events/event_custom.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_custom.h"
#include "engine/events/event_listener_keyboard.h"
#include "engine/events/event_listener_touch_all_at_once.h"
#include "engine/events/touch.h"
#include "engine/ui/text.h"
#include "engine/ui/widget.h"
#include "online/client_manager.h"
#include "online/net_manager.h"
#include "tutorial/guid_manager.h"
#include "ui/ui_manager.h"
#include "world/base.h"
#include "world/coin.h"
#include "world/coin_box.h"
#include "world/collector.h"
#include "world/tower_base.h"

using namespace engine;

namespace {

// Screen x at or below the first value scrolls towards the world's left edge, x above the second
// towards its right edge; a finger at exactly 80 scrolls, one at exactly 400 does not.
const float kLeftEdge = 80.0f;
const float kRightEdge = 400.0f;
const float kScrollSpeed = 160.0f;
const int kSwipeSearchRadius = 20;
// Compared with a squared distance, which spares the root: 1600 lets a coin up to 40 units from
// the finger be caught.
const float kSwipeCatchDistanceSq = 1600.0f;
// A tower placed by a change looks straight up.
const Vec2 kChangedTowerAim(0, 150);

// Gives a zero size while no scene exists, so a caller must check before using the width as a
// divisor or modulus.
Size WorldSize() {
    GameScene* scene = GameScene::GetInstance();
    return scene ? scene->GetWorldSize() : Size(0, 0);
}

// The record of the world on screen, which may be another player's; the own record comes from
// SaveDataCenter.
sGlobalData* ShownRecord() {
    return ClientManager::GetInstance()->GetCurSceneUserGlobalData();
}

}  // namespace

GameMainLayer* GameMainLayer::create() {
    return engine::create<GameMainLayer>();
}

GameMainLayer::~GameMainLayer() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // The callbacks of these custom listeners capture this, so none may outlive the layer.
    for (EventListener* listener : m_vecListeners) dispatcher->removeEventListener(listener);
}

bool GameMainLayer::init() {
    if (!Layer::init()) return false;
    // The coin box goes below the sub-layers, so towers and the angel are asked for a touch before it.
    if (CoinBox* box = CoinBox::create()) addChild(box);
    // The reference lets the loop fill the array itself; adding in index order makes the enum's
    // order the drawing order.
    for (Node*& layer : m_arrLayers) {
        layer = Layer::create();
        addChild(layer);
    }
    if (Platform* ground = Platform::create()) addChild(ground);
    CreateCollectors();
    CreateBases();
    // Listeners come after everything is built, so no event meets a map or sub-layer that is still
    // being filled.
    AddListeners();
    scheduleUpdate();
    return true;
}

void GameMainLayer::CreateCollectors() {
    const sGlobalData* shown = ShownRecord();
    if (!shown || shown->m_nCollectorLevel < 0) return;
    const sCollectorInfo* row = DataCenter::GetInstance()->GetCollectorInfo(shown->m_nCollectorLevel);
    if (!row || row->num <= 0) return;
    // Even steps from x 0: a world 960 wide with 4 collectors puts them at 0, 240, 480 and 720.
    // The check above keeps the divisor from being zero.
    float spacing = WorldSize().width / row->num;
    for (int i = 0; i < row->num; ++i) {
        Collector* collector = Collector::CreateCollector(shown->m_nCollectorLevel);
        if (!collector) continue;
        collector->setPositionX(i * spacing);
        m_arrLayers[MAIN_LAYER_COLLECTOR]->addChild(collector);
    }
}

void GameMainLayer::CreateBases() {
    const sGlobalData* shown = ShownRecord();
    const sSceneInfo* scene = shown ? DataCenter::GetInstance()->GetSceneInfo(shown->m_nSceneLevel) : nullptr;
    if (!scene) return;
    ClientManager* client = ClientManager::GetInstance();
    for (int id : scene->baseID) {
        Base* base = AddBase(id);
        if (!base) continue;
        ShowBaseLockState(base, id);
        // A locked base is still placed and shown as locked, but gets no tower even if the record
        // holds one for it.
        if (!client->IsCurSceneUserBaseUnlock(id)) continue;
        if (sTowerSaveInfo* record = client->GetCurSceneUserTowerByBaseID(id)) {
            PlaceTower(base, record, record->m_vec2AimDirection);
        }
    }
}

Base* GameMainLayer::AddBase(int id) {
    Base* base = Base::CreateBase(id);
    if (!base) return nullptr;
    m_arrLayers[MAIN_LAYER_BASE]->addChild(base);
    // A base that could not be made leaves no entry, so the pointers in the map are not null and
    // the handlers use them untested.
    m_mapBase[id] = base;
    return base;
}

void GameMainLayer::ShowBaseLockState(Base* base, int id) {
    if (ClientManager::GetInstance()->IsCurSceneUserBaseUnlock(id)) {
        base->OnUnLock();
    } else {
        base->OnLock();
    }
}

void GameMainLayer::AddListeners() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    auto* touches = EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<Touch*>& list, Event*) { OnTouchesBegan(list); };
    touches->onTouchesMoved = [this](const std::vector<Touch*>& list, Event*) { OnTouchesMoved(list); };
    touches->onTouchesEnded = [this](const std::vector<Touch*>& list, Event*) { OnTouchesEnded(list); };
    // A cancelled touch is dropped like a lifted one; otherwise its finger would stay listed and
    // go on scrolling or catching.
    touches->onTouchesCancelled = [this](const std::vector<Touch*>& list, Event*) { OnTouchesEnded(list); };
    dispatcher->addEventListenerWithSceneGraphPriority(touches, this);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [](EventKeyboard::KeyCode, Event*) {};
    keys->onKeyReleased = [](EventKeyboard::KeyCode, Event*) {};
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);

    m_vecListeners.push_back(
        dispatcher->addCustomEventListener(EVENT_TOWER_CHANGE, [this](EventCustom* event) {
            // An event without a payload is ignored. The two ids are passed on by value, so the
            // struct is not kept after the call.
            if (auto* change = static_cast<sTowerChangeInfo*>(event->getUserData())) {
                OnTowerChange(change->m_nBaseID, change->m_nNewTowerID);
            }
        }));
    m_vecListeners.push_back(
        dispatcher->addCustomEventListener(EVENT_TOWER_CHANGE_CONTEXT, [this](EventCustom* event) {
            if (auto* change = static_cast<sTowerChangeInfo*>(event->getUserData()))
                OnTowerContextChange(change->m_nBaseID);
        }));
    m_vecListeners.push_back(dispatcher->addCustomEventListener(
        EVENT_SCENE_LEVEL_CHANGE, [this](EventCustom*) { OnSceneLevelChange(); }));
    m_vecListeners.push_back(
        dispatcher->addCustomEventListener(EVENT_BASE_CHANGE, [this](EventCustom*) { OnBaseChange(); }));
    m_vecListeners.push_back(dispatcher->addCustomEventListener(
        EVENT_COLLECTOR_LEVEL_CHANGE, [this](EventCustom*) { OnCollectorLevelChange(); }));
}

Node* GameMainLayer::GetLayer(int index) {
    return index >= 0 && index < MAIN_LAYER_COUNT ? m_arrLayers[index] : nullptr;
}

void GameMainLayer::PlaceTower(Base* base, sTowerSaveInfo* record, const Vec2& aim) {
    TowerBase* tower = TowerBase::CreateTower(record->m_nTowerID);
    if (!tower) return;
    const sTowerViewInfo* view = tower->GetInfo();
    // Without a view row the tower goes behind the base and stands exactly at the base's position.
    m_arrLayers[view && view->beforeBase ? MAIN_LAYER_TOWER_FRONT : MAIN_LAYER_TOWER_BACK]->addChild(tower);
    tower->setPosition(base->getPosition() + (view ? view->baseOffset : Vec2::ZERO));
    // Base and tower point at each other, and OnTowerChange has to undo both links before it drops
    // a tower.
    base->SetTower(tower);
    tower->SetBase(base);
    tower->SetAimDirection(aim);
    tower->SetTowerContext(record);
    // The attack is started over last, once the aim and the saved context are in place.
    tower->RestInitAttack();
}

// The old tower goes first whatever follows, so a new id below 1 just empties the base. Otherwise
// newTowerID only says that a tower is wanted: PlaceTower takes the id from the saved record,
// which must therefore be up to date before the event is sent.
void GameMainLayer::OnTowerChange(int baseID, int newTowerID) {
    auto found = m_mapBase.find(baseID);
    if (found == m_mapBase.end()) return;
    Base* base = found->second;
    if (TowerBase* old = base->GetTower()) {
        // Both links are cut before the removal, which may destroy the tower and would leave the
        // base with a dangling pointer.
        old->SetBase(nullptr);
        base->SetTower(nullptr);
        old->removeFromParent();
    }
    if (newTowerID < 1) return;
    if (sTowerSaveInfo* record = ClientManager::GetInstance()->GetCurSceneUserTowerByBaseID(baseID)) {
        PlaceTower(base, record, kChangedTowerAim);
    }
}

// Keeps the tower object and only hands it the record again, unlike OnTowerChange. An unknown
// base, an empty base or a missing record ends it without effect.
void GameMainLayer::OnTowerContextChange(int baseID) {
    auto found = m_mapBase.find(baseID);
    TowerBase* tower = found == m_mapBase.end() ? nullptr : found->second->GetTower();
    sTowerSaveInfo* record =
        tower ? ClientManager::GetInstance()->GetCurSceneUserTowerByBaseID(baseID) : nullptr;
    if (!record) return;
    tower->SetTowerContext(record);
    tower->RestInitAttack();
}

void GameMainLayer::AimAllTowers(const Vec2& screenPoint) {
    GameScene* scene = GameScene::GetInstance();
    if (!scene) return;
    // The scene files towers as plain Thing pointers, but only objects that report the tower type
    // enter this map, which is what the cast relies on.
    for (const auto& entry : scene->GetAllTower())
        static_cast<TowerBase*>(entry.second)->SetAimTargetWorldPos(screenPoint);
}

// ---- touches

GameMainLayer::sTrackedTouch* GameMainLayer::FindTouch(int id) {
    // The returned pointer goes stale once m_vecTouches grows or shrinks, so it must be used at
    // once and not stored.
    for (sTrackedTouch& touch : m_vecTouches) {
        if (touch.m_nID == id) return &touch;
    }
    return nullptr;
}

void GameMainLayer::OnTouchesBegan(const std::vector<Touch*>& touches) {
    if (m_bControlPaused) return;
    // SetControlMode accepts any number; a mode other than these two also ignores new touches.
    if (m_nControlMode != CONTROL_NORMAL && m_nControlMode != CONTROL_BOSS_AIM) return;
    for (Touch* touch : touches) {
        // The id check keeps one entry per finger, and new fingers go to the end, so front() is
        // the one that has been down longest.
        if (!FindTouch(touch->getID())) m_vecTouches.push_back({touch->getID(), touch->getLocation()});
    }
    // Only a lone finger aims on touching down; a second one joining it leaves the aim as it is.
    if (m_nControlMode == CONTROL_BOSS_AIM && m_vecTouches.size() == 1) {
        AimAllTowers(m_vecTouches.front().m_vec2Location);
    }
}

void GameMainLayer::OnTouchesMoved(const std::vector<Touch*>& touches) {
    // Counts only fingers that are in the list, so a count of 1 also proves that front() below has
    // an entry.
    int movedTracked = 0;
    for (Touch* touch : touches) {
        sTrackedTouch* tracked = FindTouch(touch->getID());
        // A finger that went down during a pause was not listed, so its later moves are ignored as
        // well.
        if (!tracked) continue;
        tracked->m_vec2Location = touch->getLocation();
        ++movedTracked;
    }
    // One finger moving aims the towers at the finger that touched first; two moving together change nothing.
    if (m_nControlMode == CONTROL_BOSS_AIM && movedTracked == 1)
        AimAllTowers(m_vecTouches.front().m_vec2Location);
}

// Looks at neither the mode nor the pause, so a finger lifted during a pause does not stay in the
// list.
void GameMainLayer::OnTouchesEnded(const std::vector<Touch*>& touches) {
    for (Touch* touch : touches) {
        int id = touch->getID();
        m_vecTouches.erase(std::remove_if(m_vecTouches.begin(), m_vecTouches.end(),
                                          [id](const sTrackedTouch& t) { return t.m_nID == id; }),
                           m_vecTouches.end());
    }
}

// ---- change events

void GameMainLayer::OnSceneLevelChange() {
    const sGlobalData* own = SaveDataCenter::GetInstance()->GetGlobalData(true);
    const sSceneInfo* scene = own ? DataCenter::GetInstance()->GetSceneInfo(own->m_nSceneLevel) : nullptr;
    if (!scene) return;
    // Only adds or moves: a known base goes to its place for the new level, a new one starts
    // locked until a base change event shows it unlocked. Bases absent from the new row stay where
    // they are.
    for (int id : scene->baseID) {
        auto known = m_mapBase.find(id);
        if (known != m_mapBase.end()) {
            known->second->OnUpdatePos();
        } else if (Base* base = AddBase(id)) {
            base->OnLock();
        }
    }
}

void GameMainLayer::OnBaseChange() {
    // The event's content is not read, so each base gets its state again, including those where
    // nothing changed.
    for (const auto& entry : m_mapBase) ShowBaseLockState(entry.second, entry.first);
}

// The new collectors take the places and facings of the old ones in id order; further ones follow at even
// steps across the world.
void GameMainLayer::OnCollectorLevelChange() {
    if (!ClientManager::GetInstance()->IsSelfGameRunning()) return;
    const sGlobalData* own = SaveDataCenter::GetInstance()->GetGlobalData(true);
    const sCollectorInfo* row =
        own ? DataCenter::GetInstance()->GetCollectorInfo(own->m_nCollectorLevel) : nullptr;
    // The check comes before any removal, so a missing row or an empty src leaves the old
    // collectors standing.
    if (!row || row->src.empty()) return;
    struct Place {
        Vec2 position;
        bool facingRight;
    };
    std::vector<Place> places;
    std::vector<Collector*> old;
    if (GameScene* scene = GameScene::GetInstance()) {
        for (const auto& entry : scene->GetAllCollector()) {
            // The sign of the x scale holds the facing: positive means right, which is direction 0
            // when it is handed on below.
            places.push_back({entry.second->getPosition(), entry.second->getScaleX() > 0});
            old.push_back(entry.second);
        }
    }
    // Removed only after the loop above is done, since a removal can erase the entry from the
    // scene's map while it is being walked.
    for (Collector* collector : old) collector->removeFromParent();

    int worldWidth = static_cast<int>(WorldSize().width);
    float step = row->num > 0 ? WorldSize().width / row->num : 0;
    float previousX = 0;
    for (int j = 0; j < row->num; ++j) {
        Collector* collector = Collector::CreateCollector(own->m_nCollectorLevel);
        if (!collector) continue;
        if (j < static_cast<int>(places.size())) {
            collector->setPosition(places[j].position);
            collector->SetDirection(places[j].facingRight ? 0 : 1);
        } else {
            // Further collectors step on from the previous one and wrap at the world's end. With a
            // width of 960 and a step of 240, one following a collector at 800 would stand at 1040
            // and lands at 80.
            int x = j == 0 ? 0 : static_cast<int>(previousX + step);
            collector->setPositionX(worldWidth > 0 ? static_cast<float>(x % worldWidth) : 0);
        }
        // Read back in both cases, so the first further collector continues from where the last
        // old place was.
        previousX = collector->getPositionX();
        m_arrLayers[MAIN_LAYER_COLLECTOR]->addChild(collector);
    }
}

// ---- per frame

void GameMainLayer::update(float dt) {
    // An open WND_FUNC window stops scrolling and catching alike.
    if (UIManager::GetInstance()->IsWndVisible(WND_FUNC)) return;
    // Scrolling works in a visited world too; catching below is for the own world only.
    ScrollAtEdge(dt);
    if (!ClientManager::GetInstance()->IsSelfGameRunning()) return;
    int caught = CatchUnderFingers();
    const sGlobalData* own = SaveDataCenter::GetInstance()->GetGlobalData(true);
    if (caught > 0 && own && own->m_nGuidStep == GUID_STEP_TOUCH_SCREEN_AND_COLLECT) {
        NetManager::GetInstance()->sendEvent(NET_EVENT_COUNT, "CollectNum", std::to_string(caught));
    }
}

void GameMainLayer::ScrollAtEdge(float dt) {
    // The parent is moved, not this layer, so everything under it scrolls together.
    Node* world = getParent();
    if (!world) return;
    // The first listed finger near an edge decides alone, even if another rests at the opposite
    // edge.
    auto edge = std::find_if(m_vecTouches.begin(), m_vecTouches.end(), [](const sTrackedTouch& t) {
        return t.m_vec2Location.x <= kLeftEdge || t.m_vec2Location.x > kRightEdge;
    });
    if (edge == m_vecTouches.end()) return;
    // World x runs from visible width minus world width up to 0, and both branches clamp to that.
    // With 480 visible and a world of 960, the range is -480 to 0, and a frame of 0.05 seconds
    // moves it by 8.
    float x = world->getPositionX();
    if (edge->m_vec2Location.x <= kLeftEdge) {
        x += kScrollSpeed * dt;
        if (x > 0) x = 0;
    } else {
        x -= kScrollSpeed * dt;
        float visibleWidth = Director::getInstance()->getVisibleSize().width;
        float worldWidth = WorldSize().width;
        if (visibleWidth > x + worldWidth) x = visibleWidth - worldWidth;
    }
    world->setPositionX(x);
    GameScene* scene = GameScene::GetInstance();
    // Uses up one of the stored arrow showings. The arrows are gone afterwards, so a finger held
    // at the edge is charged once and not on each frame.
    if (scene && scene->IsLeftRightArrowShowing()) {
        scene->ReduceLeftRightArrowShowNum();
        scene->HideLeftRightArrow();
    }
}

int GameMainLayer::CatchUnderFingers() {
    GameScene* scene = GameScene::GetInstance();
    if (!scene) return 0;
    int caught = 0;
    for (const sTrackedTouch& touch : m_vecTouches) {
        // Touches are kept in screen coordinates and converted anew each frame, because the world
        // can scroll beneath a resting finger.
        Vec2 finger = convertToNodeSpace(touch.m_vec2Location);
        scene->GetRadiusGridCoinDoFunctor(finger, kSwipeSearchRadius, [&](Coin* coin) {
            // Returning true keeps the walk going. Skipping caught coins stops two fingers, or two
            // frames, from counting the same coin twice.
            if (coin->IsControl() || coin->IsCatch()) return true;
            Vec2 pos = coin->getPosition();
            float dx = pos.x - finger.x;
            float dy = pos.y - finger.y;
            // The exact cut has to be made here, because the scene's search may hand over coins
            // farther away, up to all coins when it walks the whole map.
            if (dx * dx + dy * dy > kSwipeCatchDistanceSq) return true;
            int64_t money = coin->OnCatch();
            // A coin that refused the catch (not yet catchable) counts for nothing.
            if (!coin->IsCatch()) return true;
            scene->AddCollectedCoinNum();
            ++caught;
            if (money > 0) ShowMoneyPopup(pos, money);
            SoundManager::GetInstance()->PlayEffect("money");
            return true;
        });
    }
    return caught;
}

void GameMainLayer::ShowMoneyPopup(const Vec2& pos, int64_t money) {
    // The popup is a clone of a widget in the battle window. If the window, the widget or the
    // action is missing, the coin still counts and only the popup is left out.
    auto* model = WndBase::FindWidget<ui::Widget>(UIManager::GetInstance()->GetWndByType(WND_BATTLE),
                                                  "AnimalToCoinPart");
    Action* rise = model ? ParticleManager::GetInstance()->GeneralAction("AnimalToCoin", nullptr) : nullptr;
    ui::Widget* popup = rise ? model->clone() : nullptr;
    // The popup's own action takes it away; without that action it is not shown at all.
    if (!popup) return;
    addChild(popup);
    popup->setPosition(pos);
    popup->setVisible(true);
    if (auto* text = WndBase::FindWidget<ui::Text>(popup, "Text")) {
        text->setString("+" + GetMoneyString(money));
    }
    popup->runAction(rise);
}
