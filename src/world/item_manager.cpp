/*
 * Turns the item table into rows keyed by id and answers what the player may use or unlock from
 * those rows, the player record and per-type counters. Create must run once before the rest is
 * useful: it loads the rows, links each to its next level and schedules Update. UseItem spends a
 * use, has ItemBase build the object and remembers its thing id; the object later reports back
 * through OnItemDestroy, which forgets that id. Live items are held as ids, not pointers, so each
 * access looks them up in the scene again.
 */
#include "world/item_manager.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "app/game_scene.h"
#include "common/tools.h"
#include "data/config_row.h"
#include "data/global_data.h"
#include "data/save_data_center.h"
#include "engine/app/director.h"
#include "engine/scheduler/scheduler.h"
#include "world/items/item_base.h"

// Stays null until the first GetInstance call.
ItemManager* ItemManager::s_Instance = nullptr;

namespace {

// Seconds between cooldown steps, so a cooldown ends on a step and can last up to this much longer
// than its row says.
const float kStepInterval = 0.2f;

using ParamReader = std::unique_ptr<sItemInfo::sParamInfo> (*)(const ConfigRow&);

// The readers share one signature so that kParamReaders can hold them; each returns its own record
// type, which GetParam later recovers with a dynamic_cast.
std::unique_ptr<sItemInfo::sParamInfo> ReadAttackInc(const ConfigRow& row) {
    auto param = std::make_unique<sItemInfo::sAttackIncParamInfo>();
    row.Read("attackSpeedIncPer", param->m_fAttackSpeedIncPer);
    row.Read("num", param->m_nNum);
    row.Read("res", param->m_strRes);
    return param;
}

// "res" holds the flying, lock and end effects; missing ones are empty (no effect).
std::unique_ptr<sItemInfo::sParamInfo> ReadLockTime(const ConfigRow& row) {
    // The pieces are views, so each is copied into a string owned by the record.
    auto param = std::make_unique<sItemInfo::sLockTimeParamInfo>();
    std::string_view res[3];
    row.Pieces("res", res);
    param->m_strFlyRes = std::string(res[0]);
    param->m_strLockRes = std::string(res[1]);
    param->m_strEndRes = std::string(res[2]);
    row.Read("speed", param->m_fSpeed);
    return param;
}

// The attribute names must match the table letter for letter, "standyByXStep" included, and
// kRowAttributes repeats them; change both together.
std::unique_ptr<sItemInfo::sParamInfo> ReadSatellite(const ConfigRow& row) {
    auto param = std::make_unique<sItemInfo::sSatelliteParamInfo>();
    row.Read("satelliteBulletID", param->m_nSatelliteBulletID);
    row.Read("num", param->m_nNum);
    row.Read("standByHeight", param->m_fStandByHeight);
    row.Read("standyByXStep", param->m_fStandByXStep);
    return param;
}

// Every attribute the readers above and ReadRow take.
const char* const kRowAttributes[] = {"id",
                                      "desc",
                                      "type",
                                      "level",
                                      "time",
                                      "cd",
                                      "icon",
                                      "attackSpeedIncPer",
                                      "num",
                                      "res",
                                      "speed",
                                      "satelliteBulletID",
                                      "standByHeight",
                                      "standyByXStep"};

// The parameter reader of each type, in type order.
const ParamReader kParamReaders[kItemTypeCount] = {&ReadAttackInc, &ReadLockTime, &ReadSatellite};

}  // namespace

// Creates the manager on first use but loads nothing; until Create succeeds the table is empty and
// no cooldown runs down.
ItemManager* ItemManager::GetInstance() {
    if (!s_Instance) s_Instance = new ItemManager();
    return s_Instance;
}

// When loading fails nothing is scheduled.
bool ItemManager::Create() {
    if (!LoadItemConfig(false)) return false;
    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { Update(dt); }, this,
                                                              kStepInterval, false, "ItemManager");
    return true;
}

// Rows are added or updated but never erased, so a row dropped from the file survives a reload. A
// parse failure returns before the table is touched.
bool ItemManager::LoadItemConfig(bool reload) {
    tinyxml2::XMLDocument document;
    std::string text = GetEncFileData(kConfigPath);
    if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS || !document.RootElement())
        return false;
    for (auto* element = document.RootElement()->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        ReadRow(ConfigRow(element), reload);
    }
    // Links need the complete table, because a row's next level may stand later in the file.
    LinkNextLevels();
    return true;
}

// Reads into a temporary first, then either stores it whole or copies chosen fields into the
// existing row. Without reload, a repeated id replaces the earlier row.
void ItemManager::ReadRow(const ConfigRow& row, bool reload) {
    sItemInfo read;
    row.Read("id", read.m_nID);
    row.Read("desc", read.m_strDesc);
    row.Read("type", read.m_nType);
    row.Read("level", read.m_nLevel);
    row.Read("time", read.m_fTime);
    row.Read("cd", read.m_fCD);
    row.Read("icon", read.m_strIcon);
    // The check guards both array accesses; a row of another type is still stored, with a null
    // m_pParam.
    if (IsItemType(read.m_nType)) {
        // If several rows of a type have level 1, the last one read wins.
        if (read.m_nLevel == 1) m_arrFirstLevelID[read.m_nType] = read.m_nID;
        read.m_pParam = kParamReaders[read.m_nType](row);
    }
    auto found = m_mapItemInfo.find(read.m_nID);
    if (!reload || found == m_mapItemInfo.end()) {
        m_mapItemInfo[read.m_nID] = std::move(read);
        return;
    }
    // A reload keeps the row's cooldown and icon.
    sItemInfo& kept = found->second;
    // The row is changed in place, so pointers handed out by GetItemInfo, such as a live item's
    // m_pInfo, stay valid.
    kept.m_nType = read.m_nType;
    kept.m_strDesc = read.m_strDesc;
    kept.m_pParam = std::move(read.m_pParam);
    kept.m_nLevel = read.m_nLevel;
    kept.m_fTime = read.m_fTime;
}

// Compares every row with every other and takes the lowest id of the same type one level up. With
// row 5 at level 1 and row 6 at level 2 of one type, 5 links to 6 and 6 links to 0.
void ItemManager::LinkNextLevels() {
    m_mapNextLevel.clear();
    for (const auto& [id, info] : m_mapItemInfo) {
        int next = 0;
        for (const auto& [otherID, other] : m_mapItemInfo) {
            if (otherID != id && other.m_nType == info.m_nType && other.m_nLevel == info.m_nLevel + 1) {
                next = otherID;
                break;
            }
        }
        m_mapNextLevel[id] = next;
    }
}

void ItemManager::Update(float dt) {
    if (m_bPause) return;
    // The values are not clamped and go on below zero: 0.5 becomes 0.3, 0.1, then -0.1. Callers
    // must treat anything at or below zero as ready.
    for (float& left : m_arrCD) left -= dt;
}

// The pointer leads into the table, which keeps ownership; null means an unknown id.
sItemInfo* ItemManager::GetItemInfo(int id) {
    auto found = m_mapItemInfo.find(id);
    return found == m_mapItemInfo.end() ? nullptr : &found->second;
}

int ItemManager::GetCurLevelItem(int type) {
    if (!IsItemType(type)) return 0;
    sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(true, true);
    return record ? record->m_arrItemID[type] : 0;
}

int ItemManager::GetItemNum(int type) {
    return IsItemType(type) ? m_arrItemNum[type] : 0;
}

float ItemManager::GetItemCDLeft(int type) {
    return IsItemType(type) ? m_arrCD[type] : 0;
}

bool ItemManager::CanUseItem(int type) {
    // The type check comes first because the later terms index arrays with it.
    return IsItemType(type) && m_arrCD[type] <= 0 && GetCurLevelItem(type) >= 1 && m_arrItemNum[type] >= 1;
}

bool ItemManager::UseItem(int type) {
    if (!CanUseItem(type)) return false;
    // Spent before the item is made, so a failed creation costs the use but starts no cooldown.
    --m_arrItemNum[type];
    ItemBase* item = ItemBase::CreateItem(GetCurLevelItem(type));
    if (!item) return false;  // the use stays spent
    m_arrCD[type] = item->GetInfo()->m_fCD;
    // Registered by thing id so that Pause, Resmue and RemoveAllItemThing can reach the item.
    m_mapLiveItem[item->GetID()] = type;
    return true;
}

// Sets the count rather than adding to it, so unused items do not carry over.
void ItemManager::RestoreItemNum() {
    for (int& num : m_arrItemNum) num = 1;
}

void ItemManager::CleanItemCD() {
    for (float& left : m_arrCD) left = 0;
}

void ItemManager::RemoveAllItemThing() {
    // While this is set OnItemDestroy leaves the live list alone; the list is cleared in one go
    // below, even if there is no scene.
    m_bRemovingAll = true;
    GameScene* scene = GameScene::GetInstance();
    // Copied first: an ending item may take others' effects with it, never the list itself.
    std::map<int, int> live = m_mapLiveItem;
    for (const auto& entry : live) {
        auto* item = scene ? dynamic_cast<ItemBase*>(scene->GetThing(entry.first)) : nullptr;
        if (item) item->OnDestroy(0);
    }
    m_mapLiveItem.clear();
    CleanItemCD();
    m_bRemovingAll = false;
}

// The flag stops the cooldowns in Update; the items hold their own flags and must be told
// separately.
void ItemManager::Pause() {
    m_bPause = true;
    ForEachLiveItem([](ItemBase* item) { item->Pause(); });
}

void ItemManager::Resmue() {
    m_bPause = false;
    ForEachLiveItem([](ItemBase* item) { item->Resmue(); });
}

// Ids whose thing has left the scene are skipped. The call must not end an item, since
// OnItemDestroy would erase from the map being walked.
template <class Call>
void ItemManager::ForEachLiveItem(Call call) {
    GameScene* scene = GameScene::GetInstance();
    if (!scene) return;
    for (const auto& entry : m_mapLiveItem) {
        if (auto* item = dynamic_cast<ItemBase*>(scene->GetThing(entry.first))) call(item);
    }
}

// Drops only the live entry; the type's cooldown keeps running after its item has ended.
void ItemManager::OnItemDestroy(ItemBase* item) {
    if (m_bRemovingAll || !item) return;
    m_mapLiveItem.erase(item->GetID());
}

// Succeeds only for a level above the owned one, without requiring the levels between: owning
// level 1, a level 3 row is accepted and a level 1 row refused.
bool ItemManager::UnlockItem(int id) {
    sItemInfo* info = GetItemInfo(id);
    if (!info || !IsItemType(info->m_nType)) return false;
    sItemInfo* owned = GetItemInfo(GetCurLevelItem(info->m_nType));
    if (owned && owned->m_nLevel >= info->m_nLevel) return false;
    SaveDataCenter* saves = SaveDataCenter::GetInstance();
    sGlobalData* record = saves->GetGlobalData(false);
    if (!record) return false;
    record->m_arrItemID[info->m_nType] = id;
    saves->SaveGlobalData(record, true);
    return true;
}

// Acts only while nothing of the type is owned; later levels go through UnlockItem with an id, for
// instance from GetNextLevelID.
bool ItemManager::UnLockNextLevelItem(int type) {
    if (!IsItemType(type) || GetCurLevelItem(type) >= 1) return false;
    return UnlockItem(m_arrFirstLevelID[type]);
}

int ItemManager::GetNextLevelID(int type) {
    auto found = m_mapNextLevel.find(GetCurLevelItem(type));
    return found == m_mapNextLevel.end() ? 0 : found->second;
}

// True means owned, despite the name. With level 2 owned it is true for the type's rows of levels
// 1 and 2 and false for level 3.
bool ItemManager::IsItemlock(int id) {
    sItemInfo* info = GetItemInfo(id);
    if (!info || !IsItemType(info->m_nType)) return false;
    if (!SaveDataCenter::GetInstance()->GetGlobalData(true, true)) return false;
    int ownedID = GetCurLevelItem(info->m_nType);
    sItemInfo* owned = ownedID > 0 ? GetItemInfo(ownedID) : nullptr;
    return owned && owned->m_nLevel >= info->m_nLevel;
}

// Compares exactly, including case; the attribute must not be null.
bool ItemManager::ReadsRowAttribute(const char* attribute) {
    return std::any_of(std::begin(kRowAttributes), std::end(kRowAttributes),
                       [attribute](const char* name) { return std::strcmp(name, attribute) == 0; });
}

// Makes the item without checking or spending a use, starting a cooldown or entering it in the
// live list, unlike UseItem.
ItemBase* ItemManager::CreateItem(int id) {
    return ItemBase::CreateItem(id);
}
