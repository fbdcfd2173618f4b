/*
 * Runs the play screen: it stacks the world, UI and guide layers and holds the registry of live
 * objects, the coin grid, the coin cap and the income meter. init builds the layers, blocks
 * touches and starts the entry cloud. When the cloud ends, touches are freed at once or, if
 * s_bNeedShowLeftRightSide is set, after a camera run across the world. Objects enter and leave
 * through OnAddThing and OnRemoveThing, and coin queries are answered from the grid or, with
 * m_bWalkAllCoins set, from the plain coin map.
 */
#include "app/game_scene.h"

#include "app/game_main_layer.h"
#include "app/game_ui_layer.h"
#include "app/game_world_layer.h"
#include "app/platform.h"
#include "app/scene_cloud.h"
#include "boss/boss_manager.h"
#include "common/custom_events.h"
#include "common/sound_manager.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "effects/particle_base.h"
#include "effects/particle_callback_action.h"
#include "effects/particle_manager.h"
#include "engine/actions/action_composites.h"
#include "engine/actions/action_instant.h"
#include "engine/actions/action_interval.h"
#include "engine/app/director.h"
#include "engine/armature/armature.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_custom.h"
#include "engine/events/event_listener_touch_one_by_one.h"
#include "engine/scene/layer.h"
#include "engine/storage/user_default.h"
#include "online/client_manager.h"
#include "online/net_manager.h"
#include "tutorial/guid_manager.h"
#include "ui/ui_manager.h"
#include "world/base.h"
#include "world/coin.h"
#include "world/coin_box.h"
#include "world/collector.h"
#include "world/thing.h"
#include "world/tower_base.h"

using namespace engine;

GameScene* GameScene::s_Instance = nullptr;
// Static, so a value set before this scene exists is still there when its entry ends.
// OnSceneOpenMoveFinished clears it, so one request gives one camera run.
bool GameScene::s_bNeedShowLeftRightSide = false;

namespace {

const float kSceneOpenFinishDelay = 0.2f;
// With 480 visible, the finger effects stand at x 50 and x 430.
const float kEdgeFingerInset = 50.0f;

// Tags of the steps of "SceneOpenMove" that the scene fills in.
enum eSceneOpenTag {
    // The numbers must match the tags in the action's data; a tag that is not found is skipped and
    // its step stays as the data has it.
    OPEN_MOVE_TO_LEFT = 1,
    OPEN_MOVE_TO_RIGHT = 3,
    OPEN_MOVE_TO_MIDDLE = 4,
    OPEN_LEFT_FINGER = 11,
    OPEN_LEFT_DONE = 22,
    OPEN_RIGHT_FINGER = 33,
    OPEN_RIGHT_DONE = 44,
};

sGlobalData* ShownRecord() {
    return ClientManager::GetInstance()->GetCurSceneUserGlobalData();
}

}  // namespace

void GameScene::ResetForTest() {
    s_bNeedShowLeftRightSide = false;
}

GameScene* GameScene::create() {
    return engine::create<GameScene>();
}

GameScene::~GameScene() {
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    for (EventListener* listener : m_vecListeners) dispatcher->removeEventListener(listener);
    // A newer scene may already have taken the pointer before this one is destroyed, so only the
    // own entry is cleared.
    if (s_Instance == this) s_Instance = nullptr;
}

bool GameScene::init() {
    if (!Scene::init()) return false;
    // A second live scene is logged but not refused; the newest takes over the pointer.
    if (s_Instance) NetManager::GetInstance()->Log("GameScene Repeat");
    // Set before the layers are made, because code such as GameMainLayer::CreateCollectors asks
    // GetInstance for the world size.
    s_Instance = this;

    m_pWorldLayer = GameWorldLayer::create();
    if (m_pWorldLayer) addChild(m_pWorldLayer);
    m_pUILayer = GameUILayer::create();
    if (m_pUILayer) addChild(m_pUILayer);
    m_pGuideLayer = GuidManager::create();
    if (m_pGuideLayer) addChild(m_pGuideLayer);

    Size world = GetWorldSize();
    m_coinGrid.Resize(world);
    // The middle of the world starts on screen: 480 visible over a world of 960 gives x -240.
    if (m_pWorldLayer)
        m_pWorldLayer->setPositionX((Director::getInstance()->getVisibleSize().width - world.width) / 2);
    const sGlobalData* shown = ShownRecord();
    if (const sMaxSceneCoinInfo* row =
            shown ? DataCenter::GetInstance()->GetMaxSceneCoinInfo(shown->m_nMaxSceneCoinLevel) : nullptr) {
        m_nMaxCoinNum = row->num;
    }

    scheduleUpdate();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    m_vecListeners.push_back(
        dispatcher->addCustomEventListener(EVENT_SCENE_LEVEL_CHANGE, [this](EventCustom*) {
            if (ClientManager::GetInstance()->IsSelfGameRunning()) RefreshMaxCoinNum();
        }));
    m_vecListeners.push_back(dispatcher->addCustomEventListener(
        EVENT_MAX_SCENE_COIN_NUM_LEVEL_CHANGE, [this](EventCustom*) { RefreshMaxCoinNum(); }));
    // The blocker must be there before PlayEntryCloud, which can finish the entry within the call;
    // that finish looks for the blocker by its tag to remove it.
    AddTouchBlocker();
    PlayEntryCloud();
    SoundManager::GetInstance()->PlayBackMusic("bg", true);
    return true;
}

// Until the entry is over, every touch stops here.
void GameScene::AddTouchBlocker() {
    Layer* blocker = Layer::create();
    auto* listener = EventListenerTouchOneByOne::create();
    // Accepting each touch and swallowing it keeps it from the listeners behind the blocker.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [](Touch*, Event*) { return true; };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, blocker);
    addChild(blocker, 0, TAG_TOUCH_BLOCKER);
}

void GameScene::PlayEntryCloud() {
    m_pCloud = SceneCloud::Add(this, "jinchang");
    if (!m_pCloud) {
        // Without a cloud no finish callback would come and the blocker would stay for good, so
        // the entry counts as over at once.
        OnEntryFinished();
        return;
    }
    SceneCloud::OnFinished(m_pCloud, [this] { OnEntryFinished(); });
}

void GameScene::onEnterTransitionDidFinish() {
    Scene::onEnterTransitionDidFinish();
    // Windows get this scene's UI layer as their canvas only when the transition is over, not in
    // init.
    UIManager::GetInstance()->SetCanvas(m_pUILayer);
    m_bTransitionFinished = true;
}

void GameScene::OnEntryFinished() {
    if (m_pCloud) {
        // The cloud is removed by an action rather than directly, since this method runs from the
        // cloud's own finish callback.
        m_pCloud->runAction(
            Sequence::create(DelayTime::create(0), engine::RemoveSelf::create(true), nullptr));
        m_pCloud = nullptr;
    }
    // The plain entry frees touches here; with the camera run ahead, the blocker stays until
    // OnSceneOpenMoveFinished.
    if (!s_bNeedShowLeftRightSide) {
        removeChildByTag(TAG_TOUCH_BLOCKER);
        ShowLeftRightArrow();
        return;
    }
    PlaySceneOpenMove();
}

// The camera runs to the world's left edge, then its right edge, then back to the middle, with a finger at
// each edge, while nothing in the world can be touched or fires.
void GameScene::PlaySceneOpenMove() {
    // Each way out of this method, early or at the end of the run, leads to
    // OnSceneOpenMoveFinished, which lifts this pause again.
    SetWorldControlPaused(true);
    std::map<int, Action*> tags;
    Action* move = ParticleManager::GetInstance()->GeneralAction("SceneOpenMove", &tags);
    if (!move || !m_pWorldLayer) {
        OnSceneOpenMoveFinished();
        return;
    }
    float visibleWidth = Director::getInstance()->getVisibleSize().width;
    float worldWidth = GetWorldSize().width;
    // World positions for the three stops. With 480 visible and a world of 960, x 0 shows the left
    // edge, -480 the right edge and -240 the middle.
    const std::map<int, Vec2> targets = {
        {OPEN_MOVE_TO_LEFT, Vec2(0, 0)},
        {OPEN_MOVE_TO_RIGHT, Vec2(visibleWidth - worldWidth, 0)},
        {OPEN_MOVE_TO_MIDDLE, Vec2((visibleWidth - worldWidth) / 2, 0)},
    };
    for (const auto& target : targets) {
        auto found = tags.find(target.first);
        if (auto* moveTo = found == tags.end() ? nullptr : dynamic_cast<MoveTo*>(found->second)) {
            // Keeps the duration from the data and replaces only the target, which depends on the
            // screen and world widths.
            moveTo->initWithDuration(moveTo->getDuration(), target.second);
        }
    }
    // tags is captured by reference, so hook may be called only inside this method; the callback
    // it stores holds its own copy of fn and can run later.
    auto hook = [&tags](int tag, std::function<void()> fn) {
        auto found = tags.find(tag);
        if (auto* step =
                found == tags.end() ? nullptr : dynamic_cast<ParticleCallbackAction*>(found->second)) {
            step->SetCallback([fn](int) { fn(); });
        }
    };
    hook(OPEN_LEFT_FINGER,
         [this] { AddEdgeEffect("FingerPressLeftEdge", kEdgeFingerInset, TAG_EDGE_FINGER); });
    hook(OPEN_LEFT_DONE, [this] {
        removeChildByTag(TAG_EDGE_FINGER);
        removeChildByTag(TAG_LEFT_ARROW);
    });
    hook(OPEN_RIGHT_FINGER, [this, visibleWidth] {
        AddEdgeEffect("FingerPressRightEdge", visibleWidth - kEdgeFingerInset, TAG_EDGE_FINGER);
    });
    hook(OPEN_RIGHT_DONE, [this] { removeChildByTag(TAG_EDGE_FINGER); });
    // A sequence takes only finite actions, so any other kind ends the run at once.
    auto* finite = dynamic_cast<FiniteTimeAction*>(move);
    if (!finite) {
        OnSceneOpenMoveFinished();
        return;
    }
    // Runs on the world layer, because shifting that layer is what moves the camera; the finish
    // comes 0.2 seconds after the last step.
    m_pWorldLayer->runAction(Sequence::create(finite, DelayTime::create(kSceneOpenFinishDelay),
                                              CallFunc::create([this] { OnSceneOpenMoveFinished(); }),
                                              nullptr));
}

// Undoes what the run set up, then trades the battle window for WND_FUNC. The message goes out
// after that window is shown, since it is addressed to it.
void GameScene::OnSceneOpenMoveFinished() {
    s_bNeedShowLeftRightSide = false;
    removeChildByTag(TAG_TOUCH_BLOCKER);
    SetWorldControlPaused(false);
    UIManager* ui = UIManager::GetInstance();
    ui->HideWndByType(WND_BATTLE);
    ui->ShowWndByType(WND_FUNC);
    ui->OnMsgByType(WND_FUNC, "upgradeSceneSuc", 0, 0);
    ShowLeftRightArrow();
}

void GameScene::SetWorldControlPaused(bool paused) {
    if (GameMainLayer* main = GetMainLayer()) {
        if (paused) {
            main->PauseControl();
        } else {
            main->ResumeControl();
        }
    }
    // Reaches the towers filed at this moment; one added after the pausing call is not paused by
    // it.
    for (const auto& entry : m_mapTower) {
        auto* tower = static_cast<TowerBase*>(entry.second);
        if (paused) {
            tower->Pause();
        } else {
            tower->Resmue();
        }
    }
    if (m_pCoinBox) {
        // Automatic and manual clicks are separate switches on the box, so both must be set each
        // time.
        if (paused) {
            m_pCoinBox->PauseAutoClick();
            m_pCoinBox->PauseClick();
        } else {
            m_pCoinBox->ResmueAutoClick();
            m_pCoinBox->ResumeClick();
        }
    }
}

// The effect is a child of the scene, not of the world layer, so it stays at its screen edge while
// the world scrolls. The tag is the only handle kept for removing it.
void GameScene::AddEdgeEffect(const char* id, float x, int tag) {
    ParticleBase* effect = ParticleManager::GetInstance()->CreateParticle(id);
    if (!effect) return;
    effect->setPosition(x, Director::getInstance()->getVisibleSize().height / 2);
    addChild(effect, 0, tag);
}

Node* GameScene::GetLayer(int index) const {
    switch (index) {
        case SCENE_LAYER_WORLD:
            return m_pWorldLayer;
        case SCENE_LAYER_UI:
            return m_pUILayer;
        case SCENE_LAYER_GUIDE:
            return m_pGuideLayer;
        default:
            return nullptr;
    }
}

GameMainLayer* GameScene::GetMainLayer() const {
    // Null without a world layer or when its main entry is of another type, so callers must test
    // the result.
    return m_pWorldLayer ? dynamic_cast<GameMainLayer*>(m_pWorldLayer->GetLayer(WORLD_LAYER_MAIN)) : nullptr;
}

Size GameScene::GetWorldSize() const {
    // Worked out on each call from the shown player's level, so it follows a level change without
    // being told; no record or row gives a zero size.
    const sGlobalData* shown = ShownRecord();
    const sSceneInfo* scene = shown ? DataCenter::GetInstance()->GetSceneInfo(shown->m_nSceneLevel) : nullptr;
    return scene ? scene->size : Size(0, 0);
}

void GameScene::update(float dt) {
    // The meter runs in any world, but a best value is saved only for the own one.
    m_dpsMeter.Update(dt);
    if (ClientManager::GetInstance()->IsSelfGameRunning()) SaveBestDps();
}

void GameScene::SaveBestDps() {
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    sGlobalData* record = save->GetGlobalData(false);
    int64_t dps = GetCurDPS();
    // Only a strictly higher value goes on, so the record is written on a new best and not on each
    // frame.
    if (!record || dps <= record->m_llMaxDps) return;
    record->m_llMaxDps = dps;
    save->SaveGlobalData(record, true);
}

// ---- registry

void GameScene::OnAddThing(int id, Thing* thing) {
    // The first object filed under an id keeps it; a repeated call changes nothing.
    if (!thing || m_mapThing.count(id)) return;
    // The casts below have no check of their own: GetType must name the object's real class.
    switch (thing->GetType()) {
        case THING_COIN:
            m_mapCoin[id] = static_cast<Coin*>(thing);
            break;
        // A boss and its skills share one map.
        case THING_BOSS:
        case THING_BOSS_SKILL:
            m_mapBossThing[id] = thing;
            break;
        case THING_TOWER:
            m_mapTower[id] = thing;
            break;
        // The coin box and the platform are single pointers, so a later one takes over both
        // pointer and id.
        case THING_COIN_BOX:
            m_pCoinBox = static_cast<CoinBox*>(thing);
            m_nCoinBoxID = id;
            break;
        case THING_BULLET:
            m_mapBullet[id] = thing;
            break;
        case THING_BASE:
            m_mapBase[id] = static_cast<Base*>(thing);
            break;
        case THING_COLLECTOR:
            m_mapCollector[id] = static_cast<Collector*>(thing);
            break;
        case THING_PLATFORM:
            m_pPlatform = static_cast<Platform*>(thing);
            m_nPlatformID = id;
            break;
        default:
            break;
    }
    // Each type is filed here as well, including those without a map of their own, so GetThing
    // finds them and the duplicate check above covers them.
    m_mapThing[id] = thing;
}

void GameScene::OnRemoveThing(int id) {
    m_mapThing.erase(id);
    if (m_pPlatform && id == m_nPlatformID) {
        m_pPlatform = nullptr;
        return;
    }
    auto coin = m_mapCoin.find(id);
    if (coin != m_mapCoin.end()) {
        // The coin leaves the grid while its pointer is still at hand from the map; left in, a
        // later query would visit a coin that is gone.
        m_coinGrid.Remove(coin->second);
        m_mapCoin.erase(coin);
    }
    // Erasing an id that is absent does nothing, so the type need not be known here.
    m_mapBossThing.erase(id);
    m_mapTower.erase(id);
    m_mapBullet.erase(id);
    m_mapCollector.erase(id);
    // Bases stay filed: they stay in the tree as long as the scene.
    if (m_pCoinBox && id == m_nCoinBoxID) m_pCoinBox = nullptr;
}

Thing* GameScene::GetThing(int id) const {
    auto found = m_mapThing.find(id);
    return found == m_mapThing.end() ? nullptr : found->second;
}

Coin* GameScene::GetCoinByID(int id) const {
    auto found = m_mapCoin.find(id);
    return found == m_mapCoin.end() ? nullptr : found->second;
}

Base* GameScene::GetBaseByCfgID(int id) const {
    // The map's key is the object id, not the config id, so the bases are searched one by one; one
    // without info is passed over.
    for (const auto& entry : m_mapBase) {
        const sBaseInfo* info = entry.second->GetInfo();
        if (info && info->id == id) return entry.second;
    }
    return nullptr;
}

// ---- coin grid

bool GameScene::WalkAllCoins(const CoinFunctor& fn) {
    // By id, since fn may add or remove coins.
    std::vector<int> ids;
    ids.reserve(m_mapCoin.size());
    for (const auto& coin : m_mapCoin) ids.push_back(coin.first);
    for (int id : ids) {
        Coin* coin = GetCoinByID(id);
        // The lookup by id skips a coin that fn has removed meanwhile, and a coin added during the
        // walk is not visited. A false from fn ends the walk and becomes the result.
        if (coin && !fn(coin)) return false;
    }
    return true;
}

void GameScene::OnCoinMove(Coin* coin) {
    // OnAddThing files a coin only in the map; its place in the grid comes from here, so this must
    // be called whenever a coin moves.
    if (coin) m_coinGrid.Move(coin, coin->GetID(), coin->getPosition());
}

bool GameScene::Get9GridCoinDoFunctor(Vec2 pos, const CoinFunctor& fn) {
    // The plain walk ignores the position, here and in the queries below, so fn must do its own
    // exact test of distance or height.
    if (m_bWalkAllCoins) return WalkAllCoins(fn);
    return m_coinGrid.Visit9(pos, fn);
}

bool GameScene::GetRadiusGridCoinDoFunctor(Vec2 pos, int radius, const CoinFunctor& fn) {
    if (m_bWalkAllCoins) return WalkAllCoins(fn);
    return m_coinGrid.VisitRadius(pos, radius, fn);
}

void GameScene::GetRectGridCoinDoFunctor(Rect rect, const CoinFunctor& fn) {
    if (m_bWalkAllCoins) {
        WalkAllCoins(fn);
        return;
    }
    m_coinGrid.VisitRect(rect, fn);
}

void GameScene::GetAtHeightCoinDoFunctor(float y, const CoinFunctor& fn) {
    if (m_bWalkAllCoins) {
        WalkAllCoins(fn);
        return;
    }
    m_coinGrid.VisitAtHeight(y, fn);
}

void GameScene::GetBelowHeightCoinDoFunctor(float y, const CoinFunctor& fn) {
    if (m_bWalkAllCoins) {
        WalkAllCoins(fn);
        return;
    }
    m_coinGrid.VisitBelowHeight(y, fn);
}

void GameScene::GetRadiusGridNearCoin(Vec2 pos, float minRadius, float maxRadius, const CoinFunctor& fn) {
    if (m_bWalkAllCoins) {
        WalkAllCoins(fn);
        return;
    }
    m_coinGrid.VisitNear(pos, minRadius, maxRadius, fn);
}

// ---- cap and meter

void GameScene::RefreshMaxCoinNum() {
    const sGlobalData* own = SaveDataCenter::GetInstance()->GetGlobalData(true);
    const sMaxSceneCoinInfo* row =
        own ? DataCenter::GetInstance()->GetMaxSceneCoinInfo(own->m_nMaxSceneCoinLevel) : nullptr;
    // Starts again from the row and puts the extra back on top: a row of 50 with 10 added gives
    // 60. Without a row the cap stays.
    if (row) m_nMaxCoinNum = row->num + static_cast<int>(m_llAddedCoinNum);
}

void GameScene::AddMaxCoinNum(int n) {
    // Raises the cap at once and also remembers the amount, which RefreshMaxCoinNum would
    // otherwise lose when it starts again from the row.
    m_nMaxCoinNum += n;
    m_llAddedCoinNum += n;
}

void GameScene::AddMoneyForDps(int64_t money) {
    // Income during a boss stage is left out, so it cannot become the best value that SaveBestDps
    // stores.
    if (BossManager::GetInstance()->GetCurBossStageID() > 0) return;
    m_dpsMeter.Add(money);
}

// ---- edge arrows

void GameScene::ShowLeftRightArrow() {
    const sGlobalData* shown = ShownRecord();
    // The number of showings left is kept in the user settings and so lasts across runs of the
    // app.
    if (UserDefault::getInstance()->getIntegerForKey(kArrowNumKey, kDefaultArrowNum) < 1) return;
    // Scene level 0 gets no arrows.
    if (!shown || shown->m_nSceneLevel <= 0) return;
    AddEdgeEffect("ArrowMoveLeftEdge", 0, TAG_LEFT_ARROW);
    AddEdgeEffect("ArrowMoveRightEdge", Director::getInstance()->getVisibleSize().width, TAG_RIGHT_ARROW);
}

void GameScene::HideLeftRightArrow() {
    removeChildByTag(TAG_LEFT_ARROW);
    removeChildByTag(TAG_RIGHT_ARROW);
}

bool GameScene::IsLeftRightArrowShowing() const {
    // The left arrow stands for both, as the show and hide methods handle them as a pair.
    return getChildByTag(TAG_LEFT_ARROW) != nullptr;
}

void GameScene::ReduceLeftRightArrowShowNum() {
    UserDefault* settings = UserDefault::getInstance();
    int left = settings->getIntegerForKey(kArrowNumKey, kDefaultArrowNum);
    // The count stops at 0, after which ShowLeftRightArrow adds nothing. It falls when the player
    // scrolls at an edge, not when the arrows appear.
    if (left >= 1) settings->setIntegerForKey(kArrowNumKey, left - 1);
}
