/*
 * Runs a boss challenge as a small state machine over tables read from two XML files.
 * StartBossStage picks a stage, and SetState runs the enter step of the new state, if it has one.
 * A cloud animation carries the flow through both transitions; the fight between them ends when
 * the last recorded boss is destroyed or the stage is left. m_pCurStage is set from the start
 * until EnterBack and blocks a second start and a reload meanwhile. Boss state events pause and
 * resume the towers, while wins, prizes and the cool-down go into the saved global record.
 */
#include "boss/boss_manager.h"

#include <tinyxml2.h>

#include <algorithm>

#include "app/game_main_layer.h"
#include "app/game_scene.h"
#include "app/scene_cloud.h"
#include "boss/boss.h"
#include "boss/boss_a.h"
#include "boss/boss_b.h"
#include "boss/boss_c.h"
#include "boss/boss_events.h"
#include "common/custom_events.h"
#include "common/tools.h"
#include "data/config_field.h"
#include "data/config_row.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "engine/app/director.h"
#include "engine/armature/armature.h"
#include "engine/armature/armature_animation.h"
#include "engine/events/event_custom.h"
#include "engine/events/event_dispatcher.h"
#include "engine/events/event_listener_custom.h"
#include "engine/scheduler/scheduler.h"
#include "online/analytics_manager.h"
#include "online/net_manager.h"
#include "ui/ui_manager.h"
#include "world/angle_manager.h"
#include "world/bullets/bullet_base.h"
#include "world/coin.h"
#include "world/coin_box.h"
#include "world/item_manager.h"
#include "world/tower_base.h"

using namespace engine;

BossManager* BossManager::s_Instance = nullptr;

namespace {

const char* const kBossFile = "Config/BossConfig.xml";
const char* const kStageFile = "Config/BossStageConfig.xml";
const char* const kCloudIn = "chuchang";
const char* const kCloudHold = "guodu";
const char* const kCloudOut = "jinchang";

// The boss classes by kind.
struct sBossKind {
    int type;
    Boss* (*create)(int bossID);
};
// CreateBoss searches this table by m_nType, so a new boss class needs a row here; without one it
// returns null.
const sBossKind kBossKinds[] = {
    {BOSS_TYPE_A, [](int id) -> Boss* { return BossA::Create(id); }},
    {BOSS_TYPE_B, [](int id) -> Boss* { return BossB::Create(id); }},
    {BOSS_TYPE_C, [](int id) -> Boss* { return BossC::Create(id); }},
};

// An empty text fails, as tinyxml2 reports an error for it. The parser keeps its own copy, so text
// may go out of scope.
bool ParseFile(const char* path, tinyxml2::XMLDocument& document) {
    const std::string text = GetEncFileData(path);
    return document.Parse(text.c_str(), text.size()) == tinyxml2::XML_SUCCESS && document.RootElement();
}

std::vector<TowerBase*> AllTowers() {
    std::vector<TowerBase*> towers;
    if (GameScene* scene = GameScene::GetInstance())
        for (const auto& entry : scene->GetAllTower())
            towers.push_back(static_cast<TowerBase*>(entry.second));
    return towers;
}

template <class Fn>
void ForEachTower(Fn fn) {
    for (TowerBase* tower : AllTowers()) fn(tower);
}

GameMainLayer* MainLayer() {
    GameScene* scene = GameScene::GetInstance();
    return scene ? scene->GetMainLayer() : nullptr;
}

CoinBox* TheCoinBox() {
    GameScene* scene = GameScene::GetInstance();
    return scene ? scene->GetCoinBox() : nullptr;
}

}  // namespace

BossManager* BossManager::GetInstance() {
    if (!s_Instance) s_Instance = new BossManager();
    return s_Instance;
}

// The listeners and the tick are bound to this object; left registered, a later event would call
// into freed memory.
BossManager::~BossManager() {
    Director* director = Director::getInstance();
    for (EventListener* listener : m_vecListener)
        director->getEventDispatcher()->removeEventListener(listener);
    director->getScheduler()->unscheduleAllForTarget(this);
}

bool BossManager::Create() {
    // Both tables load before anything is registered, so a false return leaves no listener or
    // timer behind. The next stages need the whole stage table, because a stage may be named by a
    // row further down.
    if (!LoadBossConfig(false) || !LoadBossStageConfig(false)) return false;
    CalculateNextStageID();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    m_vecListener.push_back(
        dispatcher->addCustomEventListener(EVENT_BOSS_STATE_CHANGE, [this](EventCustom* e) {
            if (auto* change = static_cast<sBossStateChangeInfo*>(e->getUserData()))
                OnBossStateChange(change->m_nNewState);
        }));
    m_vecListener.push_back(dispatcher->addCustomEventListener(
        EVENT_SCENE_LEVEL_CHANGE, [this](EventCustom*) { OnSceneLevelChangeEvent(); }));
    // The tick has nothing to do yet; it keeps its place among the managers' timers.
    Director::getInstance()->getScheduler()->schedule([](float) {}, this, 0.2f, false, "BossManager");
    return true;
}

// ---- configuration

bool BossManager::LoadBossConfig(bool reload) {
    tinyxml2::XMLDocument document;
    if (!ParseFile(kBossFile, document)) return false;
    const tinyxml2::XMLElement* root = document.RootElement();
    m_appearInfo = sBossAppearInfo();
    ReadConfigRow(ConfigRow(root), m_appearInfo);
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        // Each row is built apart and moved into the table once its phases are read too.
        // KeepOnReload must see the old row before the assignment overwrites it. An existing entry
        // keeps its address, so pointers from GetBossInfo stay valid while their contents change.
        sBossInfo fresh;
        ReadConfigRow(ConfigRow(e), fresh);
        for (const tinyxml2::XMLElement* phase = e->FirstChildElement(); phase;
             phase = phase->NextSiblingElement())
            RecordFields<sBossInfo>::kPhaseList.Read(ConfigRow(phase), fresh);
        auto found = m_mapBoss.find(fresh.m_nID);
        if (reload && found != m_mapBoss.end()) fresh.KeepOnReload(found->second);
        m_mapBoss[fresh.m_nID] = std::move(fresh);
    }
    return true;
}

bool BossManager::LoadBossStageConfig(bool reload) {
    tinyxml2::XMLDocument document;
    if (!ParseFile(kStageFile, document)) return false;
    const tinyxml2::XMLElement* root = document.RootElement();
    m_nInfiniteStartStageID = root->IntAttribute("infiniteStartStageID", 0);
    const char* cd = root->Attribute("nextChallengeCD");
    m_llNextChallengeCD = cd ? GetNumberFromString(cd) : 0;
    for (const tinyxml2::XMLElement* e = root->FirstChildElement(); e; e = e->NextSiblingElement()) {
        const int id = e->IntAttribute("id", 0);
        const bool known = m_mapStage.count(id) != 0;
        sBossStageInfo& stage = m_mapStage[id];
        // On a reload a known row is not reset but read over its present values; a new row, or any
        // row of a first load, starts from defaults.
        if (!known || !reload) stage = sBossStageInfo();
        ReadConfigRow(ConfigRow(e), stage, reload && known ? RowPass::kReload : RowPass::kFirstLoad);
        // A stage with no pre-stage opens the line of its type; if two have none, the later row in
        // the file is kept.
        if (stage.m_vecPreStageID.empty()) m_mapFirstStageOfType[stage.m_nType] = stage.m_nID;
        int& last = m_mapLastStageOfType[stage.m_nType];
        last = std::max(last, stage.m_nID);
    }
    return true;
}

void BossManager::CalculateNextStageID() {
    for (auto& entry : m_mapStage) {
        sBossStageInfo& stage = entry.second;
        // 0 stays for a stage that none names, and OnStageWin takes it as the end of the line. If
        // stages 2 and 3 both list 1, stage 1 gets 2, as the map runs in ascending order.
        stage.m_nNextStageID = 0;
        for (const auto& other : m_mapStage) {
            const std::vector<int32_t>& pre = other.second.m_vecPreStageID;
            if (std::find(pre.begin(), pre.end(), stage.m_nID) == pre.end()) continue;
            stage.m_nNextStageID = other.first;
            break;
        }
    }
}

void BossManager::Refresh() {
    // The stage id stays set until EnterBack, so a reload is refused during both cloud transitions
    // too.
    if (GetCurBossStageID() != 0) return;
    LoadBossStageConfig(true);
    LoadBossConfig(true);
}

sBossInfo* BossManager::GetBossInfo(int id) {
    auto found = m_mapBoss.find(id);
    return found == m_mapBoss.end() ? nullptr : &found->second;
}

sBossInfo* BossManager::GetBossInfoByTypeAndLevel(int type, int level) {
    for (auto& entry : m_mapBoss)
        if (entry.second.m_nType == type && entry.second.m_nLevel == level) return &entry.second;
    return nullptr;
}

sBossStageInfo* BossManager::GetBossStageInfo(int id) {
    auto found = m_mapStage.find(id);
    return found == m_mapStage.end() ? nullptr : &found->second;
}

sBossStageInfo* BossManager::GetFirstBossStageInfoByType(int type) {
    auto found = m_mapFirstStageOfType.find(type);
    return found == m_mapFirstStageOfType.end() ? nullptr : GetBossStageInfo(found->second);
}

sBossStageInfo* BossManager::GetBossTypeLastStageID(int type) {
    auto found = m_mapLastStageOfType.find(type);
    return found == m_mapLastStageOfType.end() ? nullptr : GetBossStageInfo(found->second);
}

// ---- flow

int BossManager::GetCurBossStageID() const {
    return m_pCurStage ? m_pCurStage->m_nID : 0;
}

int64_t BossManager::GetCDLeftTime() const {
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData();
    // With an end time of 1060, time 1000 gives 60 and time 1070 gives -10. A missing record gives
    // 0, like a finished cool-down.
    return record ? record->m_llBossCdEndTime - NetManager::GetInstance()->GetTime() : 0;
}

void BossManager::CommitRecord() {
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    save->SaveGlobalData(save->GetGlobalData(false), true);
}

// The cool-down is not tested here: BossPart tests it for a normal start and skips the test after
// a watched video. It counts from the start of the stage, whatever the outcome.
void BossManager::StartBossStage(int stageID) {
    if (GetCurBossStageID() >= 1) return;
    sBossStageInfo* stage = GetBossStageInfo(stageID);
    if (!stage) return;
    m_pCurStage = stage;
    m_bLoseSent = false;
    ItemManager::GetInstance()->RestoreItemNum();
    SetState(BOSS_FIGHT_TRANSITION_IN);
    if (sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(false)) {
        record->m_llBossCdEndTime = NetManager::GetInstance()->GetTime() + m_llNextChallengeCD;
        SaveDataCenter::GetInstance()->SaveGlobalData(record, true);
    }
}

void BossManager::SetState(int state) {
    // Stored before the enter step runs, so calls coming back from it see the new state.
    // OnBossDestroy thus ignores bosses destroyed by EnterTransitionOut instead of starting the
    // transition again.
    m_nState = state;
    switch (state) {
        case BOSS_FIGHT_TRANSITION_IN:
            EnterTransitionIn();
            break;
        case BOSS_FIGHT_RUNNING:
            EnterRunning();
            break;
        case BOSS_FIGHT_TRANSITION_OUT:
            EnterTransitionOut();
            break;
        case BOSS_FIGHT_BACK:
            EnterBack();
            break;
        default:
            break;
    }
}

void BossManager::PlayCloud(int next) {
    m_nCloudNext = next;
    GameScene* scene = GameScene::GetInstance();
    m_pCloud = scene ? SceneCloud::Add(scene, kCloudIn) : nullptr;
    if (!m_pCloud) return;
    m_pCloud->setVisible(true);
    m_pCloud->getAnimation()->setMovementEventCallFunc(
        [this](Armature*, MovementEventType type, const std::string& movement) {
            if (type == MovementEventType::COMPLETE || type == MovementEventType::LOOP_COMPLETE)
                OnCloudMovementEnd(movement);
        });
}

void BossManager::OnCloudMovementEnd(const std::string& movement) {
    if (movement == kCloudIn) {
        m_pCloud->getAnimation()->play(kCloudHold, -1, 0);
    } else if (movement == kCloudHold) {
        m_pCloud->getAnimation()->play(kCloudOut, -1, 0);
    } else if (movement == kCloudOut) {
        Armature* cloud = m_pCloud;
        // Cleared before SetState, because a state that starts its own cloud sets this pointer
        // again and must not have it wiped afterwards.
        m_pCloud = nullptr;
        cloud->getAnimation()->setMovementEventCallFunc(nullptr);
        cloud->removeFromParent();
        SetState(m_nCloudNext);
    }
}

void BossManager::ClearField() {
    GameScene* scene = GameScene::GetInstance();
    if (!scene) return;
    // Both loops walk copies, as catching a coin or ending a bullet may change the scene's maps. A
    // bullet is looked up again first, since it may have left the scene after the copy was made.
    const std::map<int, Coin*> coins = scene->GetAllCoin();
    for (const auto& entry : coins) entry.second->OnCatch();
    const std::map<int, Thing*> bullets = scene->GetAllBullet();
    for (const auto& entry : bullets)
        if (scene->GetThing(entry.first)) static_cast<BulletBase*>(entry.second)->OnDestroy();
}

void BossManager::EnterTransitionIn() {
    PlayCloud(BOSS_FIGHT_RUNNING);
    ClearField();
    AngleManager::GetInstance()->ForceDestroyCurAngle();
    // Saving is switched off before the aim is forced to (0, 150), and EnterTransitionOut returns
    // to the saved target before switching it on again. The towers stay paused and locked until
    // OnBossStateChange frees them.
    ForEachTower([](TowerBase* tower) {
        tower->SetSaveAimTarget(false);
        tower->SetAimDirection(Vec2(0, 150));
        tower->Pause();
        tower->SetCanChangeAim(false);
    });
    if (GameMainLayer* layer = MainLayer()) layer->SetControlMode(CONTROL_BOSS_AIM);
    if (CoinBox* box = TheCoinBox()) {
        box->PauseAutoClick();
        box->PauseClick();
    }
    if (GameMainLayer* layer = MainLayer()) layer->PauseControl();
}

void BossManager::EnterRunning() {
    if (m_pCurStage) CreateBoss(m_pCurStage->m_nBossID);
    UIManager::GetInstance()->HideWndByType(WND_BATTLE);
    UIManager::GetInstance()->ShowWndByType(WND_BOSS_BATTLE);
}

void BossManager::EnterTransitionOut() {
    PlayCloud(BOSS_FIGHT_BACK);
    ClearField();
    const std::map<int, bool> bosses = m_mapAllBoss;
    GameScene* scene = GameScene::GetInstance();
    for (const auto& entry : bosses)
        if (Thing* thing = scene ? scene->GetThing(entry.first) : nullptr)
            static_cast<Boss*>(thing)->OnDestroy();
    m_mapAllBoss.clear();
    ForEachTower([](TowerBase* tower) {
        tower->SetAimTargetToSaveTarget();
        tower->SetSaveAimTarget(true);
        tower->Resmue();
        tower->SetCanChangeAim(true);
    });
    if (GameMainLayer* layer = MainLayer()) {
        layer->SetControlMode(CONTROL_NORMAL);
        layer->ResumeControl();
    }
    ItemManager::GetInstance()->RemoveAllItemThing();
    UIManager::GetInstance()->HideWndByType(WND_BOSS_BATTLE);
}

void BossManager::EnterBack() {
    AngleManager::GetInstance()->Resmue();
    if (CoinBox* box = TheCoinBox()) {
        box->ResmueAutoClick();
        box->ResumeClick();
    }
    UIManager* ui = UIManager::GetInstance();
    ui->HideWndByType(WND_BATTLE);
    ui->ShowWndByType(WND_FUNC);
    ui->OnMsgByType(WND_FUNC, "changeToBoss", 0, 0);
    // Cleared before the battle window is shown, so GetCurBossStageID is already 0 for it. From
    // here StartBossStage and Refresh work again, while the state stays BOSS_FIGHT_BACK until the
    // next start.
    m_pCurStage = nullptr;
    ui->ShowWndByType(WND_BATTLE);
}

void BossManager::EndCurBossStage() {
    if (m_pCurStage && m_nState == BOSS_FIGHT_RUNNING) SetState(BOSS_FIGHT_TRANSITION_OUT);
}

void BossManager::ForceDestroyBoss() {
    // The copy matters: in the running state OnBossDestroy erases a boss from m_mapAllBoss, and
    // the last one starts the transition out, possibly from inside this loop.
    const std::map<int, bool> bosses = m_mapAllBoss;
    GameScene* scene = GameScene::GetInstance();
    for (const auto& entry : bosses)
        if (Thing* thing = scene ? scene->GetThing(entry.first) : nullptr)
            static_cast<Boss*>(thing)->OnDestroy();
}

void BossManager::OnBossDestroy(Boss* boss) {
    if (m_nState != BOSS_FIGHT_RUNNING || !boss) return;
    // erase returns 0 for an unknown or repeated id, so only a recorded boss can end the fight.
    // With two bosses, the first leaves one in the map and the second starts the transition.
    if (m_mapAllBoss.erase(boss->GetID()) && m_mapAllBoss.empty()) SetState(BOSS_FIGHT_TRANSITION_OUT);
}

Thing* BossManager::CreateBoss(int bossID) {
    const sBossInfo* info = GetBossInfo(bossID);
    if (!info) return nullptr;
    for (const sBossKind& kind : kBossKinds) {
        if (kind.type != info->m_nType) continue;
        Boss* boss = kind.create(bossID);
        // Keyed by thing id, not boss id, because OnBossDestroy and the scene lookups use that.
        if (boss) m_mapAllBoss[boss->GetID()] = true;
        return boss;
    }
    return nullptr;
}

void BossManager::OnStageWin() {
    if (!m_pCurStage) return;
    AnalyticsManager::GetInstance()->putEvent("boss", "win", std::to_string(m_pCurStage->m_nBossID));
    if (sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(false)) {
        // The boss tab reads this id as the number of cleared rows: a win on stage 3 marks three
        // rows cleared and offers stage 4.
        record->m_nBossStage = m_pCurStage->m_nID;
        SaveDataCenter::GetInstance()->SaveGlobalData(record, true);
    }
    if (m_pCurStage->m_nNextStageID == 0) GrantLinePrize();
}

void BossManager::GrantLinePrize() {
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    sGlobalData* record = save->GetGlobalData(false);
    if (!record) return;
    // The count before the payout is both the prize's index and the number sent with "bossPrize",
    // and it goes up last: a count of 2 pays prize 2 and leaves 3. Without a prize row nothing is
    // paid and the count stays.
    const int count = record->m_nBossPrizeCount;
    const sBossPrizeConfig* prize = DataCenter::GetInstance()->GetBossPrizeConfig(count);
    if (!prize) return;
    if (prize->prizeType == BOSS_PRIZE_TOWER) {
        save->UnlockTower(prize->prizeTowerID);
        save->SetTowerNew(prize->prizeTowerID, true);
        save->AddNumTowerNum(prize->prizeTowerID, prize->prizeNum);
        UIManager::GetInstance()->OnMsgByType(WND_FUNC, "NewTower", 0, 0);
    } else if (prize->prizeType == BOSS_PRIZE_BONUS) {
        record = save->GetGlobalData(false);
        record->m_fMoneyBonusPer += prize->prizeMoneyBonus;
        record->m_fDamageBonusPer += prize->prizeDamageBonus;
        save->SaveGlobalData(record, true);
    }
    UIManager::GetInstance()->OnMsgByType(WND_FUNC, "bossPrize", count, 0);
    record = save->GetGlobalData(false);
    record->m_nBossPrizeCount = count + 1;
    save->SaveGlobalData(record, true);
}

void BossManager::OnStageLose() {
    if (!m_pCurStage || m_bLoseSent) return;
    // Only the first loss of a stage is reported; StartBossStage resets the flag.
    m_bLoseSent = true;
    AnalyticsManager::GetInstance()->putEvent("boss", "lose", std::to_string(m_pCurStage->m_nBossID));
}

// Lifts the locks of EnterTransitionIn in steps: BOSS_IDLE gives back aiming and control, the
// wander states start the towers, and the three end states pause them until EnterTransitionOut
// resumes them.
void BossManager::OnBossStateChange(int newBossState) {
    switch (newBossState) {
        case BOSS_IDLE:
            ForEachTower([](TowerBase* tower) { tower->SetCanChangeAim(true); });
            if (GameMainLayer* layer = MainLayer()) layer->ResumeControl();
            break;
        case BOSS_WANDER_START:
        case BOSS_RETURN_WANDER:
            ForEachTower([](TowerBase* tower) { tower->Resmue(); });
            break;
        case BOSS_ESCAPE:
        case BOSS_CHALLENGE_FAIL:
        case BOSS_DEAD:
            ForEachTower([](TowerBase* tower) { tower->Pause(); });
            break;
        default:
            break;
    }
}

void BossManager::OnSceneLevelChangeEvent() {
    sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(false);
    // -1 means the challenge is still locked, and 0 that it is open with nothing cleared. Other
    // values are left alone, so a later level change does not touch the progress.
    if (!record || record->m_nBossStage != -1) return;
    for (const auto& entry : m_mapStage) {
        if (entry.second.m_nUnlockSceneLevel != record->m_nSceneLevel) continue;
        record->m_nBossStage = 0;
        SaveDataCenter::GetInstance()->SaveGlobalData(record, true);
        return;
    }
}
