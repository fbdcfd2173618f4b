/*
 * Decides which reminder dots are lit and tells the registered owners when one changes. Create
 * builds the dot tree, the judges and the sub-type lists, then starts a timer. Each tick fetches
 * the account and the record, which the judges read, and walks the tree from the leaves up.
 * UpdateFlag keeps the last result for each dot, so owners normally hear only of changes.
 */
#include "panels/ui_remind_manager.h"

#include <tinyxml2.h>

#include "boss/boss_manager.h"
#include "data/account_info.h"
#include "data/data_center.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "data/scene_config.h"
#include "data/shop_config.h"
#include "data/tower_config.h"
#include "data/tower_save_info.h"
#include "engine/app/director.h"
#include "engine/scheduler/scheduler.h"
#include "tutorial/guid_manager.h"

UIRemindManager* UIRemindManager::s_Instance = nullptr;

namespace {

// The dot tree; only the "value" attributes and the nesting count, the element names are labels.
const char kRemindTree[] = R"(<root>
  <Func value="1">
    <Build value="200">
      <BuildGrid value="20000"/>
      <BuildBuyBase value="20001"/>
      <BuildBuyTower value="20002"/>
      <BuildUpgradeTower value="20003"/>
    </Build>
    <Tech value="201"><TechPart value="20100"/></Tech>
    <Boss value="202"><BossPart value="20200"/></Boss>
    <Shop value="203"><ShopPart value="20300"/></Shop>
  </Func>
  <Social value="2">
    <Friend value="100"><SinglePrize value="10000"/><MutilPrize value="10001"/></Friend>
    <Like value="101"><LikePrize value="10002"/></Like>
  </Social>
</root>)";

const float kInterval = 0.5f;
const char kTimerKey[] = "timer";
// Create compares the guide step with the first limit, the waiting timer with the second. A start
// at step 400 waits until the step passes 1300, while a start at 401 judges from the first tick.
const int kCheckStartStep = 400;
const int kDotsFromStep = 1300;
const int kShopTickets = 100;
// The invite counts of the three group prizes.
const int kMultiPrizeInvites[] = {1, 3, 6};

engine::Scheduler* TheScheduler() {
    return engine::Director::getInstance()->getScheduler();
}

}  // namespace

UIRemindManager* UIRemindManager::GetInstance() {
    if (!s_Instance) s_Instance = new UIRemindManager();
    return s_Instance;
}

UIRemindManager::~UIRemindManager() {
    // The scheduled lambdas capture this, so the timer must not outlive the object.
    if (engine::Scheduler* scheduler = TheScheduler()) scheduler->unschedule(kTimerKey, this);
}

bool UIRemindManager::Create() {
    tinyxml2::XMLDocument document;
    if (document.Parse(kRemindTree) != tinyxml2::XML_SUCCESS || !document.RootElement()) return false;
    // Starting from an empty root keeps a second Create from doubling the tree.
    m_sRoot = sPath();
    ParsePath(m_sRoot, document.RootElement());
    RegisterJudges();
    RegisterSubType();
    // Comes last, so that the first tick finds the tree, judges and sub-types in place.
    StartTimer(GuidManager::GetGuidStep() <= kCheckStartStep);
    return true;
}

void UIRemindManager::ParsePath(sPath& node, const tinyxml2::XMLElement* element) {
    for (auto* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        sPath path;
        path.type = child->IntAttribute("value", 0);
        path.parentType = node.type;
        // The subtree is filled before the node moves into its parent's list, so no reference into
        // a growing vector is held.
        ParsePath(path, child);
        node.children.push_back(std::move(path));
    }
}

// A leaf with no entry here stays off, because Judg then passes a null judge and a false flag.
void UIRemindManager::RegisterJudges() {
    m_mapJudge = {
        {REMIND_BUILD_BUY_BASE, [this](int s) { return JudgBuyBase(s); }},
        {REMIND_BUILD_BUY_TOWER, [this](int s) { return JudgBuyTower(s); }},
        {REMIND_BUILD_UPGRADE_TOWER, [this](int s) { return JudgUpgradeTower(s); }},
        {REMIND_TECH_PART, [](int s) { return SaveDataCenter::GetInstance()->IsTechUpgradable(s); }},
        {REMIND_BOSS_PART, [this](int s) { return JudgBoss(s); }},
        {REMIND_SHOP_PART, [this](int) { return m_pRecord && m_pRecord->m_nTicket >= kShopTickets; }},
        {REMIND_SINGLE_PRIZE, [this](int s) { return JudgSinglePrize(s); }},
        {REMIND_MUTIL_PRIZE, [this](int s) { return JudgMutilPrize(s); }},
        {REMIND_LIKE_PRIZE, [this](int s) { return JudgLikePrize(s); }},
    };
}

// A type listed here gets one flag per item, and its judge receives that item: a base id, the id
// of a tower's first level, or a tech type. A type not listed has a single flag, reported with
// sub-type 0. The lists are read from the tables once, so later table changes need another call.
void UIRemindManager::RegisterSubType() {
    DataCenter* tables = DataCenter::GetInstance();
    std::vector<int> bases, towers, techs;
    for (const auto& entry : tables->GetAllBaseInfo()) bases.push_back(entry.first);
    for (int type : tables->GetAllTowerType())
        if (const sTowerInfo* first = tables->GetTowerTypeFirstLevelTowerInfo(type))
            towers.push_back(first->id);
    for (const sTechInfo& tech : tables->GetAllTechInfo()) techs.push_back(tech.type);
    m_mapSubType[REMIND_BUILD_BUY_BASE] = bases;
    m_mapSubType[REMIND_BUILD_BUY_TOWER] = towers;
    m_mapSubType[REMIND_BUILD_UPGRADE_TOWER] = bases;
    m_mapSubType[REMIND_TECH_PART] = techs;
    m_mapSubType[REMIND_BOSS_PART] = {1};
}

void UIRemindManager::StartTimer(bool checkStart) {
    engine::Scheduler* scheduler = TheScheduler();
    if (!scheduler) return;
    // Both timers use the same key, so removing the old one first leaves just one running. This is
    // how updateCheckStart replaces itself with the judging timer.
    scheduler->unschedule(kTimerKey, this);
    if (checkStart) {
        scheduler->schedule([this](float dt) { updateCheckStart(dt); }, this, kInterval, false, kTimerKey);
    } else {
        scheduler->schedule([this](float dt) { update(dt); }, this, kInterval, false, kTimerKey);
    }
}

void UIRemindManager::updateCheckStart(float) {
    if (GuidManager::GetGuidStep() <= kDotsFromStep) return;
    StartTimer(false);
}

void UIRemindManager::update(float) {
    // While paused, the flags keep their last values and owners hear nothing from the timer.
    if (m_bPause) return;
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    m_pAccount = saves->GetAccountInfo();
    m_pRecord = saves->GetGlobalData(true, true);
    Judg(m_sRoot);
}

void UIRemindManager::AddCallBack(void* owner, Callback callback) {
    // A second callback for the same owner is ignored, so RemoveCallBack must come first to
    // replace one.
    if (!owner || !callback || m_mapCallback.count(owner)) return;
    Callback& kept = m_mapCallback.emplace(owner, std::move(callback)).first->second;
    // Replays the flags known so far, since a late owner would otherwise hear nothing until the
    // next change. The calls happen before AddCallBack returns, so the owner must be ready for
    // them.
    for (const auto& [type, on] : m_mapFlag) kept(type, 0, on);
    for (const auto& [type, flags] : m_mapSubFlag)
        for (const auto& [subType, on] : flags) kept(type, subType, on);
}

void UIRemindManager::RemoveCallBack(void* owner) {
    m_mapCallback.erase(owner);
}

void UIRemindManager::OnChange(int type, int subType, bool on) {
    // A callback may add or remove owners: walk a copy.
    std::map<void*, Callback> callbacks = m_mapCallback;
    for (auto& entry : callbacks) entry.second(type, subType, on);
}

bool UIRemindManager::Judg(sPath& node) {
    bool any = false;
    // The recursive call stands left of the || so that each child is judged. The other way round,
    // the first lit child would skip its later siblings and leave their flags stale.
    for (sPath& child : node.children) any = Judg(child) || any;
    // One lit child is enough: when 20300 comes on, 203 and then 1 follow in the same pass.
    if (any) return UpdateFlag(nullptr, node.type, true);
    auto judge = m_mapJudge.find(node.type);
    return UpdateFlag(judge == m_mapJudge.end() ? nullptr : &judge->second, node.type, false);
}

// A judge, when given, decides the result, and otherwise the flag does. Owners are told when a
// value is new, differs from the stored one, or belongs to a type that IsSpeicalTypeChange picks
// out, so the first pass reports the off dots too. With an empty sub-type list the result is
// false.
bool UIRemindManager::UpdateFlag(const Judge* judge, int type, bool flag) {
    auto subTypes = m_mapSubType.find(type);
    if (subTypes == m_mapSubType.end()) {
        bool r = judge ? (*judge)(0) : flag;
        auto stored = m_mapFlag.find(type);
        if (stored == m_mapFlag.end() || stored->second != r || IsSpeicalTypeChange(type)) {
            // Stored before the owners are told, so an owner added from within a callback is
            // replayed the new value.
            m_mapFlag[type] = r;
            OnChange(type, 0, r);
        }
        return r;
    }
    bool any = false;
    std::map<int, bool>& flags = m_mapSubFlag[type];
    for (int s : subTypes->second) {
        bool b = judge ? (*judge)(s) : flag;
        auto stored = flags.find(s);
        if (stored == flags.end() || stored->second != b || IsSpeicalTypeChange(type)) {
            flags[s] = b;
            OnChange(type, s, b);
        }
        any = any || b;
    }
    return any;
}

// Judges ---------------------------------------------------------------------------------------------------

bool UIRemindManager::JudgBuyBase(int base) const {
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    return m_pRecord && !saves->IsBaseUnlock(base) &&
           m_pRecord->m_llMoney >= DataCenter::GetInstance()->GetBasePrice(saves->GetBaseUnlockNum());
}

bool UIRemindManager::JudgBuyTower(int tower) const {
    const sTowerInfo* info = DataCenter::GetInstance()->GetTowerInfo(tower);
    if (!m_pRecord || !info) return false;
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    // The first unlocked base without a tower settles the answer, since the cost is the same on
    // each. With no free base the dot stays off, however much money there is.
    for (const auto& entry : DataCenter::GetInstance()->GetAllBaseInfo())
        if (saves->IsBaseUnlock(entry.first) && !saves->GetTowerInfoByBaseID(entry.first))
            return m_pRecord->m_llMoney >= info->cost;
    return false;
}

// Each lookup runs only if the one before it found something, so a locked base, an empty base or a
// tower with no next level in the table ends as off.
bool UIRemindManager::JudgUpgradeTower(int base) const {
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    const sTowerSaveInfo* placed = saves->IsBaseUnlock(base) ? saves->GetTowerInfoByBaseID(base) : nullptr;
    const sTowerInfo* tower = placed ? DataCenter::GetInstance()->GetTowerInfo(placed->m_nTowerID) : nullptr;
    const sTowerInfo* next = tower ? DataCenter::GetInstance()->GetTowerInfo(tower->nextLevel) : nullptr;
    return m_pRecord && next && m_pRecord->m_llMoney >= next->cost;
}

bool UIRemindManager::JudgBoss(int) const {
    return m_pRecord && m_pRecord->m_nBossStage >= 0 && BossManager::GetInstance()->GetCDLeftTime() <= 0;
}

bool UIRemindManager::JudgSinglePrize(int) const {
    return m_pRecord && m_pAccount && m_pRecord->m_nInvitePrizeNum < m_pAccount->m_nInviteNum;
}

// Bit i of the flag marks group prize i as taken. With 4 invites and flag 1, prize 0 is taken but
// prize 1 needs 3 invites and its bit is clear, so the dot is on; with flag 3 it is off, as prize
// 2 needs 6.
bool UIRemindManager::JudgMutilPrize(int) const {
    if (!m_pRecord || !m_pAccount) return false;
    for (int i = 0; i < 3; ++i)
        if (m_pAccount->m_nInviteNum >= kMultiPrizeInvites[i] &&
            !(m_pRecord->m_nInviteMultiPrizeFlag & (1 << i)))
            return true;
    return false;
}

// The stored prize number is compared with like counts, so it is a threshold and not a tally. With
// 10 stored, a next tier of 20 and 25 likes, the dot is on.
bool UIRemindManager::JudgLikePrize(int) const {
    if (!m_pRecord || !m_pAccount) return false;
    const sLikePrizeInfo* prize = DataCenter::GetInstance()->GetLikePrizeInfo(m_pRecord->m_nLikePrizeNum);
    // The last tier, once taken, pays no more.
    return prize && m_pAccount->m_nLikeNum >= prize->num && m_pRecord->m_nLikePrizeNum < prize->num;
}
