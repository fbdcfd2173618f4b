/*
 * Holds the player's progress in memory and writes it to local storage: the record, the towers
 * standing on bases, saved formations, the login and the new-tower flags. Create fills the memory
 * from the stored entries; the configuration tables have to be loaded by then for ids to be
 * checked. A change usually alters memory first, then stores the entry and then sends an event, so
 * that a listener finds the new state in place. Paying for an upgrade and raising a level are
 * separate steps, and the level methods do neither the price check nor the payment.
 */
#include "data/save_data_center.h"

#include <algorithm>
#include <climits>
#include <string>

#include "common/custom_events.h"
#include "common/tools.h"
#include "data/config_record_rules.h"
#include "data/data_center.h"
#include "data/save_envelope.h"
#include "data/save_keys.h"
#include "engine/base/log.h"
#include "engine/base/saturating.h"
#include "engine/storage/user_default.h"
#include "online/analytics_manager.h"
#include "world/angle_manager.h"

namespace {

// The first three entries go through SaveEnvelope, while the new-tower ids are plain text in
// UserDefault. A changed name would leave the progress stored under the old one unread.
const char kGlobalDataKey[] = "GlobalData";
const char kTowerDataKey[] = "TowerData";
const char kAccountDataKey[] = "AccountData";
const char kNewTowerKey[] = "NewTowerIDs";

// These sizes repeat the array lengths in sGlobalData and mark the end of the searches below, so
// they have to change together with the arrays.
const int kBaseSlots = 18;
const int kTowerSlots = 32;
const int kNumTowerSlots = 32;
const int kNumTowerMax = 18;
// AddMoney stores the record at most once per this many whole seconds.
const int64_t kMoneyStoreInterval = 5;

const int kFirstTechType = 1;  // auto-click; then box, click power, coins on screen, scene, collector, angel
const int kLastTechType = 7;

// A technology's ladder: the level reached, whether it starts at -1 (none bought), the top level and the
// cost of a level (-1: no such level).
struct TechLadder {
    int32_t sGlobalData::*level;
    bool fromNone;
    int (*maxLevel)();
    int64_t (*cost)(int level);
};

template <typename T>
int64_t CostOf(const T* row) {
    return row ? row->cost : -1;
}

// Rows stand in order of technology number, since the type less 1 is the index: type 5 takes row
// 4, the scene. The functions ask the managers at the moment of the call, so a reloaded table or a
// new scene is seen although the rows are built once.
const TechLadder* LadderOf(int type) {
    static const TechLadder kLadders[] = {
        {&sGlobalData::m_nAutoClickLevel, true,
         [] { return DataCenter::GetInstance()->GetAutoClickMaxLevel(); },
         [](int l) { return CostOf(DataCenter::GetInstance()->GetAutoClickInfo(l)); }},
        {&sGlobalData::m_nBoxLevel, false, [] { return DataCenter::GetInstance()->GetBoxMaxLevel(); },
         [](int l) { return CostOf(DataCenter::GetInstance()->GetBoxInfo(l)); }},
        {&sGlobalData::m_nClickPowerLevel, false,
         [] { return DataCenter::GetInstance()->GetClickPowerMaxLevel(); },
         [](int l) { return CostOf(DataCenter::GetInstance()->GetClickPowerInfo(l)); }},
        {&sGlobalData::m_nMaxSceneCoinLevel, false,
         [] { return DataCenter::GetInstance()->GetMaxSceneCoinMaxLevel(); },
         [](int l) { return CostOf(DataCenter::GetInstance()->GetMaxSceneCoinInfo(l)); }},
        {&sGlobalData::m_nSceneLevel, false, [] { return DataCenter::GetInstance()->GetSceneMaxLevel(); },
         [](int l) { return CostOf(DataCenter::GetInstance()->GetSceneInfo(l)); }},
        {&sGlobalData::m_nCollectorLevel, true,
         [] { return DataCenter::GetInstance()->GetCollectorMaxLevel(); },
         [](int l) { return CostOf(DataCenter::GetInstance()->GetCollectorInfo(l)); }},
        {&sGlobalData::m_nAngleLevel, true, [] { return AngleManager::GetInstance()->GetAngleMaxLevel(); },
         [](int l) {
             const sAngleInfo* info = AngleManager::GetInstance()->GetAngleInfo(l);
             return info ? info->m_llCost : -1;
         }},
    };
    if (type < kFirstTechType || type > kLastTechType) return nullptr;
    return &kLadders[type - kFirstTechType];
}

// The bounds of the own stored record: the configuration's, but the item, boss-stage and angel tables are
// read by managers set up after this one, so such ids and levels are kept while they may be valid.
class StoredRecordRules : public ConfigRecordRules {
public:
    // A negative top is read as an angel table that is not loaded yet. Answering INT_MAX keeps the
    // stored level; passing -1 on would make ApplyRules reset a bought level to "none".
    int GetMaxLevel(eLevelTable table, int scene) const override {
        if (table != LEVEL_ANGLE) return ConfigRecordRules::GetMaxLevel(table, scene);
        const int angel = AngleManager::GetInstance()->GetAngleMaxLevel();
        return angel >= 0 ? angel : INT_MAX;
    }
    bool IsItemID(int, int id) const override { return id > 0; }
    bool IsBossStageID(int id) const override { return id > 0; }
};

// The tables the stored record is bounded by are loaded (the start-up chain loads them first).
bool IsConfigLoaded() {
    const DataCenter* tables = DataCenter::GetInstance();
    // GetSceneMaxLevel is the table's size less one, so 0 already means one scene and -1 an empty
    // table.
    return tables->GetSceneMaxLevel() >= 0 && !tables->GetAllBaseInfo().empty() &&
           !tables->GetAllTowerInfo().empty();
}

void PutEvent(const std::string& name, const std::string& key, const std::string& value) {
    AnalyticsManager::GetInstance()->putEvent(name, key, value);
}

}  // namespace

SaveDataCenter* SaveDataCenter::s_Instance = nullptr;

SaveDataCenter* SaveDataCenter::GetInstance() {
    if (!s_Instance) s_Instance = new SaveDataCenter();
    return s_Instance;
}

bool SaveDataCenter::Create() {
    LoadGlobalData();
    LoadTowerData();
    LoadAccountData();
    LoadNewTowerData();
    return true;
}

void SaveDataCenter::ResetForTest() {
    m_sGlobalData = sGlobalData();
    m_mapTowerSaveInfo.clear();
    m_mapFormation.clear();
    m_mapNewTower.clear();
    m_vecNumTower.clear();
    m_sAccountInfo = sAccountInfo();
    m_llLastMoneyStoreTime = 0;
}

// Record ------------------------------------------------------------------------------------------------

sGlobalData* SaveDataCenter::GetGlobalData(bool, bool) {
    // Hands out the live record itself: a write through the pointer counts at once in memory, but
    // the caller still has to ask SaveGlobalData for a store.
    return &m_sGlobalData;
}

bool SaveDataCenter::SaveGlobalData(sGlobalData* rec, bool bStore) {
    // Null or the live record itself skips the copy, which is how the methods below ask for a
    // store alone.
    if (rec && rec != &m_sGlobalData) m_sGlobalData = *rec;
    if (bStore) StoreGlobalData();
    return true;
}

void SaveDataCenter::StoreGlobalData() {
    unsigned char image[sGlobalData::kImageSize];
    m_sGlobalData.GetImage(image);
    SaveEnvelope::Store(kGlobalDataKey, image, sizeof(image), kSaveKey);
}

bool SaveDataCenter::LoadGlobalData() {
    std::string payload;
    // The size test has to pass before the copy into the fixed array. If the entry does not load
    // or has another length, a default record is stored in its place.
    if (SaveEnvelope::Load(kGlobalDataKey, kSaveKey, payload) && payload.size() == sGlobalData::kImageSize) {
        unsigned char image[sGlobalData::kImageSize];
        std::copy(payload.begin(), payload.end(), image);
        m_sGlobalData.SetImage(image);
        RepairGlobalData();
        return true;
    }
    sGlobalData defaults;
    SaveGlobalData(&defaults, true);
    return true;
}

// Keeps a copy from before the rules run, because the comparison decides whether anything is
// stored: a record already within bounds costs no write. Without loaded tables the numbers are
// still bounded, but ids and levels stay as stored.
void SaveDataCenter::RepairGlobalData() {
    const sGlobalData loaded = m_sGlobalData;
    const StoredRecordRules rules;
    m_sGlobalData.ApplyStoredRules(IsConfigLoaded() ? &rules : nullptr);
    const std::string repaired = m_sGlobalData.GetChangedFieldNames(loaded);
    if (repaired.empty()) return;
    engine::log("SaveDataCenter: stored GlobalData repaired (%s)", repaired.c_str());
    StoreGlobalData();
}

bool SaveDataCenter::LoadTowerData() {
    m_mapTowerSaveInfo.clear();
    std::string payload;
    if (!SaveEnvelope::Load(kTowerDataKey, kSaveKey, payload)) return true;
    std::map<int, sTowerSaveInfo> stored = sTowerSaveInfo::ReadList(payload);
    const StoredRecordRules rules;
    const bool bounded = IsConfigLoaded();
    for (auto& [baseID, tower] : stored) {
        // BoundNumbers runs with or without tables. The base and tower checks wait for loaded
        // tables, since a tower that fails them is left out of the map and so out of the next
        // store.
        tower.BoundNumbers();
        if (bounded && (!rules.IsBaseID(baseID) || !tower.ApplyRules(rules))) continue;
        m_mapTowerSaveInfo[baseID] = tower;
    }
    // Writing the result and comparing texts catches dropped towers and changed numbers with one
    // test, and skips the store when the list was already in its final form.
    if (sTowerSaveInfo::WriteList(m_mapTowerSaveInfo) == payload) return true;
    engine::log("SaveDataCenter: stored TowerData repaired (%zu of %zu towers kept)",
                m_mapTowerSaveInfo.size(), stored.size());
    SaveTowerData();
    return true;
}

bool SaveDataCenter::SaveTowerData() {
    const std::string payload = sTowerSaveInfo::WriteList(m_mapTowerSaveInfo);
    SaveEnvelope::Store(kTowerDataKey, payload.data(), static_cast<int>(payload.size()), kSaveKey);
    return true;
}

// Money, tickets and levels ----------------------------------------------------------------------------

void SaveDataCenter::AddMoney(long long n, bool bRun) {
    // Memory changes at once, while storage may lag behind. With the last store at second 100, a
    // call at 105 does not store (5 is not above 5) and one at 106 does. Unstored money goes out
    // with the next store of the record, whichever method asks for it.
    const int64_t now = GetCurrentTimeS();
    m_sGlobalData.m_llMoney = engine::SaturatingAdd(m_sGlobalData.m_llMoney, n);
    if (bRun) m_sGlobalData.m_llRunMoneyEarned = engine::SaturatingAdd(m_sGlobalData.m_llRunMoneyEarned, n);
    // A clock set back would otherwise hold every store back until it caught up again.
    const bool store = now - m_llLastMoneyStoreTime > kMoneyStoreInterval || now < m_llLastMoneyStoreTime;
    if (store) m_llLastMoneyStoreTime = now;
    SaveGlobalData(&m_sGlobalData, store);
    DispatchCustomEvent(EVENT_MONEY_CHANGE);
}

void SaveDataCenter::AddTicket(int n) {
    m_sGlobalData.m_nTicket += n;
    SaveGlobalData(&m_sGlobalData, true);
    DispatchCustomEvent(EVENT_TICKET_CHANGE);
}

// The pointer to member lets one method serve six level fields. It neither takes the price nor
// compares with the top level, so a caller has to settle both first. Analytics gets the level
// reached, which is 0 for the first purchase on a ladder that starts at -1.
void SaveDataCenter::AddLevel(int32_t sGlobalData::*level, const char* event, const char* analyticsKey) {
    const int32_t reached = ++(m_sGlobalData.*level);
    SaveGlobalData(&m_sGlobalData, true);
    DispatchCustomEvent(event);
    PutEvent("upgradeTech", analyticsKey, std::to_string(reached));
}

// This raises the scene number alone, yet lookups that default to the player's scene then read the
// new scene's tables.
void SaveDataCenter::AddSceneLevel() {
    AddLevel(&sGlobalData::m_nSceneLevel, EVENT_SCENE_LEVEL_CHANGE, "scene");
}
void SaveDataCenter::AddBoxLevel() {
    AddLevel(&sGlobalData::m_nBoxLevel, EVENT_BOX_LEVEL_CHANGE, "box");
}
void SaveDataCenter::AddClickLevel() {
    AddLevel(&sGlobalData::m_nClickPowerLevel, EVENT_CLICK_LEVEL_CHANGE, "click");
}
void SaveDataCenter::AddAutoClickLevel() {
    AddLevel(&sGlobalData::m_nAutoClickLevel, EVENT_AUTO_CLICK_LEVEL_CHANGE, "autoclick");
}
void SaveDataCenter::AddCollectorLevel() {
    AddLevel(&sGlobalData::m_nCollectorLevel, EVENT_COLLECTOR_LEVEL_CHANGE, "collector");
}
void SaveDataCenter::AddMaxSceneCoinNumLevel() {
    AddLevel(&sGlobalData::m_nMaxSceneCoinLevel, EVENT_MAX_SCENE_COIN_NUM_LEVEL_CHANGE, "maxCoin");
}

// Technologies -----------------------------------------------------------------------------------------

int SaveDataCenter::GetTechUpgradedNum(int type) const {
    // Counts purchases rather than levels: auto-click at level 2 has been bought three times (0, 1
    // and 2), a box at level 2 twice, because its level 0 is there from the start. An unknown type
    // counts 0.
    const TechLadder* ladder = LadderOf(type);
    if (!ladder) return 0;
    const int32_t level = m_sGlobalData.*ladder->level;
    // The sum is made in double because an angel level may be as high as INT_MAX while its table
    // is not loaded; adding 1 in int would overflow there.
    return ladder->fromNone ? engine::SaturatingCast<int>(static_cast<double>(level) + 1) : level;
}

// A technology opens through the line before it in the scene's list. If it asks for 3 upgrades of
// that line, 2 keep it sealed and 3 open it; the first line has none before it and is open.
bool SaveDataCenter::IsTechUnSeal(int type) const {
    const sTechInfo* item = DataCenter::GetInstance()->GetTechInfoByType(type);
    if (!item) return false;
    if (item->index == 0) return true;
    const sTechInfo* previous = DataCenter::GetInstance()->GetTechInfoByIndex(item->index - 1);
    return previous && GetTechUpgradedNum(previous->type) >= item->preTechItemLevelUpNum;
}

// The price looked at is that of the next level, so auto-click at -1 asks for level 0. A cost of
// -1 stands for a missing row and must not pass as affordable, hence the test for cost >= 0.
bool SaveDataCenter::IsTechUpgradable(int type) const {
    const TechLadder* ladder = LadderOf(type);
    if (!ladder) return false;
    const int32_t level = m_sGlobalData.*ladder->level;
    if (level >= ladder->maxLevel() || !IsTechUnSeal(type)) return false;
    const int64_t cost = ladder->cost(level + 1);
    return cost >= 0 && m_sGlobalData.m_llMoney >= cost;
}

// Bases ------------------------------------------------------------------------------------------------

bool SaveDataCenter::IsBaseUnlock(int id) const {
    // 0 marks a free slot: "no base" is never unlocked.
    if (id < 1) return false;
    const int32_t* slots = m_sGlobalData.m_arrUnlockedBaseID;
    return std::find(slots, slots + kBaseSlots, id) != slots + kBaseSlots;
}

int SaveDataCenter::GetBaseUnlockNum() const {
    const int32_t* slots = m_sGlobalData.m_arrUnlockedBaseID;
    return static_cast<int>(std::count_if(slots, slots + kBaseSlots, [](int32_t id) { return id >= 1; }));
}

// An id below 1, a base already unlocked and a full list are refused silently, so a repeated call
// neither takes a second slot nor sends a second event.
void SaveDataCenter::UnlockBase(int id) {
    int32_t* slots = m_sGlobalData.m_arrUnlockedBaseID;
    int32_t* free = std::find(slots, slots + kBaseSlots, 0);
    if (id < 1 || IsBaseUnlock(id) || free == slots + kBaseSlots) return;
    *free = id;
    SaveGlobalData(&m_sGlobalData, true);
    // The event gets the address of this local, which ends with the method, so a listener has to
    // copy the id and not keep the pointer.
    int payload = id;
    DispatchCustomEvent(EVENT_BASE_UNLOCK, &payload);
    PutEvent("unlockBase" + std::to_string(GetBaseUnlockNum()), "temp", "temp");
}

void SaveDataCenter::SetBaseLockDontSendEvent(int id, bool bLock) {
    int32_t* slots = m_sGlobalData.m_arrUnlockedBaseID;
    // One search serves both directions: locking looks for the slot that holds the id, unlocking
    // for a free one. The id test is still needed, since locking id 0 would match a free slot.
    int32_t* slot = std::find(slots, slots + kBaseSlots, bLock ? id : 0);
    if (id < 1 || slot == slots + kBaseSlots || (!bLock && IsBaseUnlock(id))) return;
    *slot = bLock ? 0 : id;
    SaveGlobalData(&m_sGlobalData, true);
}

// Unlocked towers --------------------------------------------------------------------------------------

bool SaveDataCenter::IsTowerUnlocked(int id) const {
    // A negative value marks a free slot: "no tower" is never unlocked.
    if (id < 1) return false;
    const int32_t* slots = m_sGlobalData.m_arrUnlockedTowerID;
    return std::find(slots, slots + kTowerSlots, id) != slots + kTowerSlots;
}

// Unlocks are kept by tower id, so a type counts as unlocked when the id of its first level is in
// the list; the id of a higher level alone does not count.
bool SaveDataCenter::IsTowerUnlockedByType(int type) const {
    const sTowerInfo* first = DataCenter::GetInstance()->GetTowerTypeFirstLevelTowerInfo(type);
    return first && IsTowerUnlocked(first->id);
}

void SaveDataCenter::UnlockTower(int id) {
    if (id < 1 || IsTowerUnlocked(id)) return;
    int32_t* slots = m_sGlobalData.m_arrUnlockedTowerID;
    int32_t* free = std::find_if(slots, slots + kTowerSlots, [](int32_t slot) { return slot < 0; });
    if (free == slots + kTowerSlots) {
        engine::log("UnlockTower %d: every tower slot is taken", id);
        return;
    }
    *free = id;
    SaveGlobalData(&m_sGlobalData, true);
    // Listeners get a row with just the id filled in; the other columns hold their defaults and
    // have to be looked up in DataCenter.
    sTowerInfo unlocked;
    unlocked.id = id;
    DispatchCustomEvent(EVENT_TOWER_UNLOCK, &unlocked);
    PutEvent("unlockTower", "towerID", std::to_string(id));
}

// Num towers -------------------------------------------------------------------------------------------

bool SaveDataCenter::AddNumTowerNumByType(int type, int n) {
    // The type's own slot is used if it has one, else the first free slot; with neither the call
    // gives false and nothing changes. The count sits at the same index in the second array, so
    // the two must be edited as a pair.
    int16_t* types = m_sGlobalData.m_arrNumTowerType;
    int16_t* slot = std::find(types, types + kNumTowerSlots, type);
    if (slot == types + kNumTowerSlots)
        slot = std::find_if(types, types + kNumTowerSlots, [](int16_t t) { return t < 0; });
    if (slot == types + kNumTowerSlots) return false;
    *slot = static_cast<int16_t>(type);
    int16_t& count = m_sGlobalData.m_arrNumTowerNum[slot - types];
    // The sum is made in int and capped before the cast: 17 plus 3 gives 18. The lower limit just
    // keeps the value within int16_t.
    count = static_cast<int16_t>(std::clamp(count + n, static_cast<int>(SHRT_MIN), kNumTowerMax));
    SaveGlobalData(&m_sGlobalData, true);
    return true;
}

bool SaveDataCenter::AddNumTowerNum(int towerID, int n) {
    const sTowerInfo* row = DataCenter::GetInstance()->GetTowerInfo(towerID);
    return row && row->numType && AddNumTowerNumByType(row->type, n);
}

// This is the stock recorded for the type, while GetNumTowerCurNumByType counts its towers
// standing on bases. A type without a slot has 0.
int SaveDataCenter::GetNumTowerMaxNumByType(int type) const {
    const int16_t* types = m_sGlobalData.m_arrNumTowerType;
    const int16_t* slot = std::find(types, types + kNumTowerSlots, type);
    return slot == types + kNumTowerSlots ? 0 : m_sGlobalData.m_arrNumTowerNum[slot - types];
}

int SaveDataCenter::GetNumTowerMaxNum(int towerID) const {
    const sTowerInfo* row = DataCenter::GetInstance()->GetTowerInfo(towerID);
    return row ? GetNumTowerMaxNumByType(row->type) : 0;
}

bool SaveDataCenter::IsNumTowerIsMaxByType(int type) const {
    return GetNumTowerMaxNumByType(type) > kNumTowerMax - 1;
}

bool SaveDataCenter::IsNumTowerIsMax(int towerID) const {
    return GetNumTowerMaxNum(towerID) > kNumTowerMax - 1;
}

int SaveDataCenter::GetNumTowerCurNumByType(int type) const {
    int placed = 0;
    for (const auto& entry : m_mapTowerSaveInfo) {
        const sTowerInfo* row = DataCenter::GetInstance()->GetTowerInfo(entry.second.m_nTowerID);
        if (row && row->type == type) ++placed;
    }
    return placed;
}

int SaveDataCenter::GetNumTowerCurNum(int towerID) const {
    const sTowerInfo* row = DataCenter::GetInstance()->GetTowerInfo(towerID);
    return row ? GetNumTowerCurNumByType(row->type) : 0;
}

// The list is rebuilt in one shared member, so a reference from an earlier call shows the new
// contents; a caller that needs the old list has to copy it.
const std::vector<int>& SaveDataCenter::GetAllNumTower() {
    m_vecNumTower.clear();
    for (int16_t type : m_sGlobalData.m_arrNumTowerType) {
        if (type > 0) m_vecNumTower.push_back(type);
    }
    return m_vecNumTower;
}

// Placed towers ----------------------------------------------------------------------------------------

sTowerSaveInfo* SaveDataCenter::GetTowerInfoByBaseID(int baseID) {
    // Unlike operator[], find adds no entry for an empty base. The pointer leads into the map and
    // lasts until that base's entry is erased or the map is cleared.
    auto found = m_mapTowerSaveInfo.find(baseID);
    return found == m_mapTowerSaveInfo.end() ? nullptr : &found->second;
}

// Places or changes the tower of a base or, for an id of 0 or less, removes it, then stores the
// list. The result is the id that stood there before, 0 for none, by which SetTowerInfo decides
// about the event.
int SaveDataCenter::SetTowerInfoDontSendEvent(int baseID, int towerID, engine::Vec2 dir, float startDelay,
                                              float endDelay, sTowerSaveInfo::sWordParam* word) {
    const sTowerSaveInfo* standing = GetTowerInfoByBaseID(baseID);
    const int old = standing ? standing->m_nTowerID : 0;
    if (towerID > 0) {
        sTowerSaveInfo& entry = m_mapTowerSaveInfo[baseID];
        const sTowerInfo* row = DataCenter::GetInstance()->GetTowerInfo(towerID);
        // A tower the table does not know keeps the default save type.
        entry.m_nSaveType = row ? row->saveType : sTowerSaveInfo().m_nSaveType;
        entry.m_nTowerID = towerID;
        entry.m_vec2AimDirection = dir;
        entry.m_fStartDelay = startDelay;
        entry.m_fEndDelay = endDelay;
        entry.m_sWordParam.m_nWordIndex = word ? word->m_nWordIndex : 0;
    } else {
        m_mapTowerSaveInfo.erase(baseID);
    }
    SaveTowerData();
    return old;
}

void SaveDataCenter::SetTowerInfo(int baseID, int towerID, engine::Vec2 dir, float startDelay, float endDelay,
                                  sTowerSaveInfo::sWordParam* word) {
    // A new direction, delay or word for the same tower is stored but sends no event, because the
    // id did not change.
    const int old = SetTowerInfoDontSendEvent(baseID, towerID, dir, startDelay, endDelay, word);
    if (old == towerID) return;
    sTowerChangeInfo change{baseID, old, towerID};
    DispatchCustomEvent(EVENT_TOWER_CHANGE, &change);
}

void SaveDataCenter::SetTowerInfoByBaseID(int baseID, sTowerSaveInfo* rec) {
    sTowerSaveInfo* entry = GetTowerInfoByBaseID(baseID);
    if (!entry || !rec) return;
    // The old id has to be noted before the entry is overwritten. Unlike SetTowerInfo, this sends
    // its event even when both ids are equal.
    sTowerChangeInfo change{baseID, entry->m_nTowerID, rec->m_nTowerID};
    *entry = *rec;
    SaveTowerData();
    DispatchCustomEvent(EVENT_TOWER_CHANGE_CONTEXT, &change);
}

// Formations -------------------------------------------------------------------------------------------

std::string SaveDataCenter::FormationKey(int slot) {
    return "formation" + std::to_string(slot);
}

bool SaveDataCenter::SaveFormation(int slot, std::map<int, sTowerSaveInfo>& towers) {
    const std::string payload = sTowerSaveInfo::WriteList(towers);
    SaveEnvelope::Store(FormationKey(slot), payload.data(), static_cast<int>(payload.size()), kFormationKey);
    return true;
}

// Reads into one shared member that the next call clears, so two formations cannot be held by
// reference at once. An entry that does not load gives an empty map. Numbers are bounded, but ids
// are not checked against the tables as in LoadTowerData.
std::map<int, sTowerSaveInfo>& SaveDataCenter::LoadFormation(int slot) {
    m_mapFormation.clear();
    std::string payload;
    if (SaveEnvelope::Load(FormationKey(slot), kFormationKey, payload)) {
        m_mapFormation = sTowerSaveInfo::ReadList(payload);
    }
    for (auto& entry : m_mapFormation) entry.second.BoundNumbers();
    return m_mapFormation;
}

void SaveDataCenter::CleanFormation(int slot) {
    engine::UserDefault::getInstance()->deleteValueForKey(FormationKey(slot));
}

// Run reset --------------------------------------------------------------------------------------------

void SaveDataCenter::ResetData() {
    sGlobalData* record = GetGlobalData(false);
    // The reward depends on the money earned in the run, so it is looked up before that sum is
    // cleared below; null adds nothing.
    if (const sResetConfig* prize = DataCenter::GetInstance()->GetResetConfig(record->m_llRunMoneyEarned)) {
        record->m_fMoneyBonusPer += prize->addMoneyPer;
        record->m_fDamageBonusPer += prize->addDamagePer;
        record->m_nTicket += prize->prizePoint;
    }
    // What is not copied from this default record outlives the reset: tickets, bonuses, unlocked
    // towers and tower stock among them. A new field that belongs to a single run has to be added
    // to the list.
    const sGlobalData fresh;
    record->m_llMoney = fresh.m_llMoney;
    record->m_llRunMoneyEarned = fresh.m_llRunMoneyEarned;
    record->m_llMaxDps = fresh.m_llMaxDps;
    record->m_nSceneLevel = fresh.m_nSceneLevel;
    std::copy(fresh.m_arrUnlockedBaseID, fresh.m_arrUnlockedBaseID + kBaseSlots, record->m_arrUnlockedBaseID);
    record->m_nBoxLevel = fresh.m_nBoxLevel;
    record->m_nClickPowerLevel = fresh.m_nClickPowerLevel;
    record->m_nMaxSceneCoinLevel = fresh.m_nMaxSceneCoinLevel;
    record->m_nAutoClickLevel = fresh.m_nAutoClickLevel;
    record->m_nCollectorLevel = fresh.m_nCollectorLevel;
    record->m_nAngleLevel = fresh.m_nAngleLevel;
    record->m_fAngleWaitTime = fresh.m_fAngleWaitTime;
    record->m_llBossCdEndTime = fresh.m_llBossCdEndTime;
    std::copy(fresh.m_arrItemID, fresh.m_arrItemID + 3, record->m_arrItemID);
    record->m_nResetCount += 1;
    // Taken before the stage is reset: with a best of 5, a current stage of 7 makes the best 7,
    // and a locked challenge (-1) leaves it at 5.
    record->m_nBestBossStage = std::max(record->m_nBestBossStage, record->m_nBossStage);
    record->m_nBossStage = fresh.m_nBossStage;
    SaveGlobalData(record, true);

    // The unlocked bases were emptied above, so the towers on them go too. The new-tower flags are
    // cleared in memory and in storage together, or a later load would bring them back.
    m_mapTowerSaveInfo.clear();
    SaveTowerData();
    m_mapNewTower.clear();
    engine::UserDefault::getInstance()->deleteValueForKey(kNewTowerKey);
    PutEvent("resetGame", "num", std::to_string(record->m_nResetCount));
}

// Account ----------------------------------------------------------------------------------------------

bool SaveDataCenter::SaveAccountData() {
    std::vector<char> buffer(sAccountInfo::kPayloadBufferSize, '\0');
    int len = static_cast<int>(buffer.size());
    m_sAccountInfo.GetSaveData(buffer.data(), len);
    SaveEnvelope::Store(kAccountDataKey, buffer.data(), len, kSaveKey);
    return true;
}

bool SaveDataCenter::LoadAccountData() {
    std::string payload;
    if (!SaveEnvelope::Load(kAccountDataKey, kSaveKey, payload)) return true;
    // Starts as a value for which neither branch below does anything.
    sAccountInfo::eLoginRead login = sAccountInfo::LOGIN_SEALED;
    if (!m_sAccountInfo.ParseSaveData(payload.data(), static_cast<int>(payload.size()), &login)) return true;
    // An older save keeps uid and key unmarked: taken once, then stored sealed. A login that does not open
    // is not stored over, so a device key put back later still opens it.
    if (login == sAccountInfo::LOGIN_OLDER_FORM) SaveAccountData();
    if (login == sAccountInfo::LOGIN_DROPPED)
        engine::log(
            "SaveDataCenter: the stored login does not open under this device's key; a new one is needed");
    return true;
}

// New-tower flags --------------------------------------------------------------------------------------

bool SaveDataCenter::IsTowerNew(int id) const {
    auto found = m_mapNewTower.find(id);
    return found != m_mapNewTower.end() && found->second;
}

// An unchanged flag costs no store. Clearing one keeps the id in the map with false, which
// GetAllNewTowerID filters out.
void SaveDataCenter::SetTowerNew(int id, bool bNew) {
    if (IsTowerNew(id) == bNew) return;
    m_mapNewTower[id] = bNew;
    StoreNewTowerIDs();
}

std::vector<int> SaveDataCenter::GetAllNewTowerID() const {
    std::vector<int> ids;
    for (const auto& [id, flagged] : m_mapNewTower) {
        if (flagged && id > 0) ids.push_back(id);
    }
    return ids;
}

// Flagged ids 101 and 205 are stored as "101,205", in the map's ascending order. With no flags
// left the key is deleted instead of holding an empty text.
void SaveDataCenter::StoreNewTowerIDs() {
    std::string text;
    for (int id : GetAllNewTowerID()) text += (text.empty() ? "" : ",") + std::to_string(id);
    if (text.empty()) {
        engine::UserDefault::getInstance()->deleteValueForKey(kNewTowerKey);
    } else {
        engine::UserDefault::getInstance()->setStringForKey(kNewTowerKey, text);
    }
}

bool SaveDataCenter::LoadNewTowerData() {
    const std::string text = engine::UserDefault::getInstance()->getStringForKey(kNewTowerKey);
    if (text.empty()) {
        m_mapNewTower.clear();
        return true;
    }
    for (int id : Func_Split_Int(text, ',')) {
        if (id > 0) m_mapNewTower[id] = true;
    }
    return true;
}
