/*
 * Decides when an angel visits and at which level, and pays out its prize. Create loads the level
 * tables and the saved progress, then starts a one-second timer; Update counts the wait down and
 * spawns an angel when it is over. The angel's OnDestroy reports back to OnAngleDestroy, which
 * draws and saves the next wait. Settings are looked up by the saved scene level and then by angel
 * level, and the living angel is remembered by its thing ID, not by pointer.
 */
#include "world/angle_manager.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include <tinyxml2.h>

#include "app/game_scene.h"
#include "boss/boss_manager.h"
#include "common/custom_events.h"
#include "common/tools.h"
#include "data/config_row.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "engine/app/director.h"
#include "engine/platform/random_helper.h"
#include "engine/scheduler/scheduler.h"
#include "online/analytics_manager.h"
#include "online/client_manager.h"
#include "world/angle.h"
#include "world/bullets/bullet_base.h"

AngleManager* AngleManager::s_Instance = nullptr;

namespace {

const char kConfigPath[] = "Config/AngleConfig.xml";
// Scheduling and unscheduling must use the same key and target, or the timer would outlive the
// manager.
const char kTimerKey[] = "AngleManager";
// Seconds until the next angel after an upgrade made while none is in the world.
const float kUpgradeWait = 5.0f;

// Every attribute ReadLevel takes, and the root's.
const char* const kLevelAttributes[] = {"level",
                                        "lingerTime",
                                        "maxTouchNum",
                                        "touchCD",
                                        "appearCD",
                                        "res",
                                        "speed",
                                        "angryTime",
                                        "angrySpeed",
                                        "cost",
                                        "collider",
                                        "gemNum",
                                        "gemExtraNum",
                                        "coinNum",
                                        "extraCoinNum",
                                        "splitBulletID",
                                        "extraSplitBulletID",
                                        "xichenqiBulletID",
                                        "extraXichenqiBulletID",
                                        "title",
                                        "desc"};
const char* const kRootAttributes[] = {"appearRange", "rangeStayTime"};

template <size_t N>
bool OneOf(const char* const (&names)[N], const char* attribute) {
    return std::any_of(std::begin(names), std::end(names),
                       [attribute](const char* name) { return std::strcmp(name, attribute) == 0; });
}

// "appearCD" and "rangeStayTime": two numbers, each kept when absent.
void ReadPair(const ConfigRow& row, const char* name, float& first, float& second) {
    // A single number changes only the first value: "60" leaves second as it was.
    const std::vector<float> numbers = row.Floats(name);
    if (numbers.size() > 0) first = numbers[0];
    if (numbers.size() > 1) second = numbers[1];
}

sAngleInfo ReadLevel(const ConfigRow& row) {
    sAngleInfo info;
    row.Read("level", info.m_nLevel);
    row.Read("lingerTime", info.m_fLingerTime);
    row.Read("maxTouchNum", info.m_nMaxTouchNum);
    row.Read("touchCD", info.m_fTouchCD);
    ReadPair(row, "appearCD", info.m_fAppearCDMin, info.m_fAppearCDMax);
    // Room for one piece, so only the first part of the attribute becomes the resource name.
    std::string_view res[1];
    if (row.Pieces("res", res) > 0) info.m_strRes = std::string(res[0]);
    row.Read("speed", info.m_fSpeed);
    row.Read("angryTime", info.m_fAngryTime);
    row.Read("angrySpeed", info.m_fAngrySpeed);
    row.Read("cost", info.m_llCost);
    row.Read("collider", info.m_rectCollider);
    row.Read("gemNum", info.m_nGemNum);
    row.Read("gemExtraNum", info.m_nGemExtraNum);
    row.Read("coinNum", info.m_llCoinNum);
    row.Read("extraCoinNum", info.m_llExtraCoinNum);
    row.Read("splitBulletID", info.m_nSplitBulletID);
    row.Read("extraSplitBulletID", info.m_nExtraSplitBulletID);
    row.Read("xichenqiBulletID", info.m_nXichenqiBulletID);
    row.Read("extraXichenqiBulletID", info.m_nExtraXichenqiBulletID);
    row.Read("title", info.m_strTitle);
    row.Read("desc", info.m_strDesc);
    return info;
}

// The own world on screen with the battle scene's entry finished.
bool OwnWorldReady() {
    GameScene* scene = GameScene::GetInstance();
    return ClientManager::GetInstance()->IsSelfGameRunning() && scene && scene->IsEnterTransitionDidFinish();
}

}  // namespace

// Depth 0 is the root and depth 2 a level row; the scene elements between them have no attributes
// that are read. An attribute added to ReadLevel must join kLevelAttributes too, or this answers
// false for it.
bool AngleManager::ReadsAttribute(int depth, const char* attribute) {
    return (depth == 0 && OneOf(kRootAttributes, attribute)) ||
           (depth == 2 && OneOf(kLevelAttributes, attribute));
}

AngleManager* AngleManager::GetInstance() {
    if (!s_Instance) s_Instance = new AngleManager();
    return s_Instance;
}

AngleManager::~AngleManager() {
    // The timer's callback holds this object, so it has to go first; without Create there is no
    // timer to remove.
    if (m_bCreated) engine::Director::getInstance()->getScheduler()->unschedule(kTimerKey, this);
}

bool AngleManager::Create() {
    // A failed load does not stop Create: with no tables GetAngleInfo returns null and no angel is
    // spawned.
    LoadAngleConfig(false);
    TakeRecord();
    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { Update(dt); }, this, 1.0f,
                                                              false, kTimerKey);
    Resmue();
    m_bCreated = true;
    return true;
}

bool AngleManager::LoadAngleConfig(bool) {
    tinyxml2::XMLDocument document;
    const std::string text = GetEncFileData(kConfigPath);
    // Tested before anything is cleared, so a file that cannot be parsed leaves the earlier tables
    // in place.
    if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS || !document.RootElement())
        return false;
    const ConfigRow root(document.RootElement());
    const std::vector<float> range = root.Floats("appearRange");
    // Two rectangles of four numbers each; with fewer than eight numbers both areas keep their
    // values.
    if (range.size() >= 8) {
        m_AppearInfo.m_rectRange0 = engine::Rect(range[0], range[1], range[2], range[3]);
        m_AppearInfo.m_rectRange1 = engine::Rect(range[4], range[5], range[6], range[7]);
    }
    ReadPair(root, "rangeStayTime", m_AppearInfo.m_fStayTimeMin, m_AppearInfo.m_fStayTimeMax);
    // Angels hold pointers into these maps, so a living one must be ended before a reload, as
    // Refresh does.
    m_vecAngleInfo.clear();
    for (auto* scene = document.RootElement()->FirstChildElement(); scene;
         scene = scene->NextSiblingElement()) {
        // One map per scene element; its position in the file is the scene level that GetAngleInfo
        // looks up.
        std::map<int, sAngleInfo>& levels = m_vecAngleInfo.emplace_back();
        for (auto* level = scene->FirstChildElement(); level; level = level->NextSiblingElement()) {
            sAngleInfo info = ReadLevel(ConfigRow(level));
            // The highest level over all scenes, at which UpgradeAngle stops.
            if (info.m_nLevel > m_nMaxLevel) m_nMaxLevel = info.m_nLevel;
            // A level listed twice in a scene keeps the later row.
            levels[info.m_nLevel] = std::move(info);
        }
    }
    return true;
}

void AngleManager::TakeRecord() {
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData();
    // Without a record the current level and wait stay as they are.
    if (!record) return;
    m_nCurLevel = record->m_nAngleLevel;
    m_fWaitTime = record->m_fAngleWaitTime;
}

void AngleManager::StoreWait(float seconds) {
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    sGlobalData* record = save->GetGlobalData(false);
    if (!record) return;
    record->m_fAngleWaitTime = seconds;
    save->SaveGlobalData(record, true);
}

// Returns the address of the table's own entry, valid until the next load. The result depends on
// the saved scene level, so the same angel level can have other settings after that changes. Null
// if the scene or the level has no row.
sAngleInfo* AngleManager::GetAngleInfo(int level) {
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData();
    if (!record || record->m_nSceneLevel < 0 ||
        record->m_nSceneLevel >= static_cast<int>(m_vecAngleInfo.size()))
        return nullptr;
    auto& levels = m_vecAngleInfo[record->m_nSceneLevel];
    auto found = levels.find(level);
    return found == levels.end() ? nullptr : &found->second;
}

// Looks the ID up each time, so no pointer to a removed angel is kept; 0 means there is none.
Angle* AngleManager::GetCurrentAngle() {
    GameScene* scene = GameScene::GetInstance();
    if (m_nCurAngleID <= 0 || !scene) return nullptr;
    return dynamic_cast<Angle*>(scene->GetThing(m_nCurAngleID));
}

void AngleManager::ForceDestroyCurAngle() {
    // Takes the normal ending, so a new wait is drawn and saved here as well.
    if (Angle* angel = GetCurrentAngle()) angel->OnDestroy();
}

Angle* AngleManager::SpawnAngle(int level) {
    if (!OwnWorldReady()) return nullptr;
    sAngleInfo* info = GetAngleInfo(level);
    // create also places the angel in the world, but the caller must store its ID to make it the
    // current one.
    Angle* angel = info ? Angle::create(info) : nullptr;
    if (angel) AnalyticsManager::GetInstance()->putEvent("angle", "apear", std::to_string(info->m_nLevel));
    return angel;
}

void AngleManager::Update(float dt) {
    // The wait stands still under these conditions, and also during a boss stage: it measures time
    // in the own world without an angel, not real time. A level below 0 means angels are not
    // unlocked.
    if (m_bPause || m_nCurLevel < 0 || GetCurrentAngle() || !OwnWorldReady()) return;
    if (BossManager::GetInstance()->GetCurBossStageID() >= 1) return;
    m_fWaitTime -= dt;
    if (m_fWaitTime > 0) return;
    // The wait stays at or below 0 after a failed spawn, so the next tick tries again.
    if (Angle* angel = SpawnAngle(m_nCurLevel)) m_nCurAngleID = angel->GetID();
}

void AngleManager::OnAngleDestroy() {
    // Cleared before the lookup, so that the ended angel is forgotten even if its level has no
    // row.
    m_nCurAngleID = 0;
    const sAngleInfo* info = GetAngleInfo(m_nCurLevel);
    if (!info) return;
    m_fWaitTime = engine::random_real(info->m_fAppearCDMin, info->m_fAppearCDMax);
    StoreWait(m_fWaitTime);
    // From the second visit on, the angel uses the configured linger time and shows no finger
    // hint.
    m_bFirstAngle = false;
}

void AngleManager::UpgradeAngle() {
    if (m_nCurLevel >= m_nMaxLevel) return;
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    sGlobalData* record = save->GetGlobalData(false);
    if (!record) return;
    // Manager and record advance together. Going from -1 to 0 is the unlocking, where there is no
    // angel to replace.
    record->m_nAngleLevel = ++m_nCurLevel;
    Angle* old = m_nCurLevel == 0 ? nullptr : GetCurrentAngle();
    Angle* replacement = old ? SpawnAngle(m_nCurLevel) : nullptr;
    if (replacement) {
        // The new angel takes the old one's place, and ANGLE_CHANGE cancels the fly-in that its
        // creation started.
        replacement->setPosition(old->getPosition());
        replacement->SetState(ANGLE_CHANGE);
        // The ID moves to the replacement before the old angel goes, so Update never finds the
        // world empty and spawns another.
        m_nCurAngleID = replacement->GetID();
        old->removeFromParent();  // without its end: no new wait
    } else if (!old) {
        // Applies only with no angel present. If one is present but its replacement could not be
        // made, it stays and the wait is untouched.
        m_fWaitTime = kUpgradeWait;
        record->m_fAngleWaitTime = kUpgradeWait;
        if (m_nCurLevel == 0) m_bFirstAngle = true;
    }
    save->SaveGlobalData(record, true);
    AnalyticsManager::GetInstance()->putEvent("upgradeTech", "angle", std::to_string(m_nCurLevel));
    DispatchCustomEvent(EVENT_ANGLE_LEVEL_CHANGE);
}

void AngleManager::ReplacePrizeBullet(int bulletID, int& thingID) {
    // An ID of 0 means this prize has no such bullet, and the one from an earlier prize remains.
    if (bulletID == 0) return;
    GameScene* scene = GameScene::GetInstance();
    if (auto* old = scene ? dynamic_cast<BulletBase*>(scene->GetThing(thingID)) : nullptr) old->OnDestroy();
    // thingID changes only if a new bullet was made, so each slot follows its latest bullet.
    if (BulletBase* bullet = BulletBase::CreateBullet(bulletID, engine::Vec2::ZERO, engine::Vec2::ZERO))
        thingID = bullet->GetID();
}

void AngleManager::GetPrize(bool extra) {
    const sAngleInfo* info = GetAngleInfo(m_nCurLevel);
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    sGlobalData* record = save->GetGlobalData(false);
    // Without a level row or a record nothing is paid, not even in part.
    if (!info || !record) return;
    const int64_t coins = extra ? info->m_llExtraCoinNum : info->m_llCoinNum;
    record->m_llMoney += coins;
    record->m_llRunMoneyEarned += coins;
    record->m_nTicket += extra ? info->m_nGemExtraNum : info->m_nGemNum;
    ReplacePrizeBullet(extra ? info->m_nExtraSplitBulletID : info->m_nSplitBulletID, m_nSplitBulletThingID);
    ReplacePrizeBullet(extra ? info->m_nExtraXichenqiBulletID : info->m_nXichenqiBulletID,
                       m_nXichenqiBulletThingID);
    // Saved once at the end, so coins, run earnings and tickets are stored together.
    save->SaveGlobalData(record, true);
}

void AngleManager::Reset() {
    TakeRecord();
    m_bFirstAngle = false;
    // Follows TakeRecord, so if an angel was present, its newly drawn wait replaces the one just
    // read.
    ForceDestroyCurAngle();
    // The bullets are only forgotten here, not destroyed; the next prize fills empty slots.
    m_nSplitBulletThingID = 0;
    m_nXichenqiBulletThingID = 0;
}

void AngleManager::Refresh() {
    // Comes first because the angel points into the tables about to be cleared. TakeRecord then
    // reads back the wait that this ending saved.
    ForceDestroyCurAngle();
    LoadAngleConfig(false);
    TakeRecord();
}

void AngleManager::OnEnterBackground() {
    if (!m_bCreated || !ClientManager::GetInstance()->IsSelfGameRunning()) return;
    // Update does not save its countdown, so without this the time waited since the last save
    // would be lost.
    StoreWait(m_fWaitTime);
}
