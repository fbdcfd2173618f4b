/*
 * Loads the XML configuration tables into memory and answers lookups by id, position, level or
 * threshold. A load step parses its file into a document, wraps the elements in ConfigRow and lets
 * the row readers fill records; the getters then hand out pointers into the stored tables. Create
 * runs the steps in order and stops at the first failure, while Refresh runs them over the live
 * data. Lists and scene tables are rebuilt on a reload, so pointers into them must not be kept
 * across it; records in the id maps are overwritten in place and keep their address.
 */
#include "data/data_center.h"

#include <algorithm>
#include <limits>
#include <type_traits>

#include <tinyxml2.h>

#include "common/tools.h"
#include "data/config_field.h"
#include "data/config_row.h"
#include "data/save_data_center.h"
#include "engine/app/director.h"
#include "engine/base/log.h"
#include "online/net_manager.h"

DataCenter* DataCenter::s_Instance = nullptr;
// Read at each lookup that names no language. Since the tables of the other languages are loaded
// as well, changing it takes effect on the next lookup without a reload.
int DataCenter::s_nCurLanguage = LANG_NONE;

namespace {

// What the store reads from the rest of the game at the moment of a call.
int OwnSceneIndex() {
    return SaveDataCenter::GetInstance()->GetGlobalData(true, true)->m_nSceneLevel;
}
int NumTowerStockOfType(int type) {
    return SaveDataCenter::GetInstance()->GetNumTowerMaxNumByType(type);
}
void SendRemoteLog(const char* text) {
    NetManager::GetInstance()->Log(text, nullptr);
}

// The height scenes are lowered to; without a screen there is nothing to lower them to.
float VisibleHeight() {
    float height = engine::Director::getInstance()->getVisibleSize().height;
    // The largest float makes the std::min in LoadSceneConfig keep the configured height.
    return height > 0 ? height : std::numeric_limits<float>::max();
}

// The string tables; the position is the language number.
const char* const kStringResFiles[] = {
    "Config/StringResConfig-Eng.xml", "Config/StringResConfig-Sim.xml", "Config/StringResConfig-Tra.xml",
    "Config/StringResConfig-Spa.xml", "Config/StringResConfig-Jap.xml", "Config/StringResConfig-Kor.xml",
};

// Reads and parses one table file; null when it is missing, not XML or without a root element.
const tinyxml2::XMLElement* OpenTable(const char* path, tinyxml2::XMLDocument& document) {
    // Parse works on its own copy, so this string may end with the function. The root, and the
    // names and text reached through it, belong to the caller's document and must not outlive it.
    std::string text = GetEncFileData(path);
    if (document.Parse(text.c_str()) != tinyxml2::XML_SUCCESS) return nullptr;
    return document.RootElement();
}

// Calls `readRow` on every child element of `parent` (of one name when `name` is given), in file order.
template <class ReadRow>
void ForEachRow(const tinyxml2::XMLElement* parent, const char* name, ReadRow readRow) {
    // A null name matches every child element, which is how tables with a single kind of row are
    // walked.
    for (auto* element = parent->FirstChildElement(name); element;
         element = element->NextSiblingElement(name))
        readRow(ConfigRow(element));
}

// N counts the terminator of the literal, so the match is on the whole name: "identity" fails
// against "id" at its third character. A shorter name fails at its own terminator, so nothing
// behind it is read.
template <size_t N>
bool NameIs(const char* name, const char (&expected)[N]) {
    for (size_t i = 0; i < N; ++i)
        if (name[i] != expected[i]) return false;
    return true;
}

// Costs a second walk over the children, but lets the callers reserve their storage once before
// they fill it.
size_t CountRows(const tinyxml2::XMLElement* parent) {
    size_t count = 0;
    for (auto* element = parent->FirstChildElement(); element; element = element->NextSiblingElement())
        ++count;
    return count;
}

// The "id" and "value" of a string row ("" for a missing one), in one pass over its attributes: the string
// tables are most of the rows, and of two attributes each.
void ReadStringRow(const tinyxml2::XMLElement* element, const char*& id, const char*& value) {
    id = value = "";
    for (auto* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
        const char* name = attribute->Name();
        if (NameIs(name, "id")) id = attribute->Value();
        if (NameIs(name, "value")) value = attribute->Value();
    }
}

// A row without a readable id gives 0, so several such rows in one table share the key 0 and end
// up in one record.
int RowID(const ConfigRow& row) {
    int id = 0;
    row.Read("id", id);
    return id;
}

// The result points into the map itself. Map nodes do not move when others are added, so the
// pointer stays good while its record is in the table.
template <class T>
const T* FindIn(const std::map<int, T>& table, int id) {
    auto found = table.find(id);
    return found == table.end() ? nullptr : &found->second;
}

// The sign is tested first, so a negative level or index gives null like one past the end. The
// result points into the list and is lost when the list is cleared or grows.
template <class T>
const T* At(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[index] : nullptr;
}

// Walking file-ordered threshold rows: the last row whose threshold is not above the value.
template <class T, class Threshold, class Value>
const T* LastRowReached(const std::vector<T>& rows, Threshold threshold, Value value) {
    // Stays null when even the first threshold is above the value. With thresholds 10, 100 and
    // 500, a value of 250 gives the row of 100, and 100 itself also does. The walk stops at the
    // first row above the value, so rows must be in ascending order.
    const T* reached = nullptr;
    for (const T& row : rows) {
        if (row.*threshold > value) break;
        reached = &row;
    }
    return reached;
}

}  // namespace

static_assert(std::size(kStringResFiles) == StringResTable::kLanguageCount, "one string table per language");

// Reads no files; the configuration tables fill when Create runs.
DataCenter::DataCenter() : m_stringRes(kDefaultLanguage) {}

DataCenter* DataCenter::GetInstance() {
    if (!s_Instance) s_Instance = new DataCenter();
    return s_Instance;
}

namespace {

// A step is kept as a member pointer, so Create and Refresh can run the same table of steps and
// pass each its own reload flag.
struct LoadStep {
    bool (DataCenter::*load)(bool reload);
    const char* failText;  // null: the step logs nothing
};

// The fixed loading order and what a failing step logs.
const LoadStep kLoadOrder[] = {
    {&DataCenter::LoadStringResConfig, "load stringres config fail"},
    {&DataCenter::LoadSceneConfig, "load scene config fail"},
    {&DataCenter::LoadBoxConfig, "load box config fail"},
    {&DataCenter::LoadClickPowerConfig, "load clickpower config fail"},
    {&DataCenter::LoadAutoClickConfig, "load autoclick config fail"},
    {&DataCenter::LoadCoinConfig, "load coin config fail"},
    {&DataCenter::LoadCollectorConfig, "load collector config fail"},
    {&DataCenter::LoadBaseConfig, "load base config fail"},
    {&DataCenter::LoadTowerViewConfig, "load tower config fail"},
    {&DataCenter::LoadTowerConfig, "load towerupgrade config fail"},
    {&DataCenter::LoadBulletConfig, "load bullet config fail"},
    {&DataCenter::LoadPositionConfig, "load position config fail"},
    {&DataCenter::LoadTechConfig, "load tech config fail"},
    {&DataCenter::LoadMaxSceneCoinConfig, "load max scene coin config fail"},
    {&DataCenter::LoadLikePrizeConfig, "load like prize config fail"},
    {&DataCenter::LoadShopConfig, "load shop config fail"},
    {&DataCenter::LoadMiscConfig, "load misc config fail"},
    {&DataCenter::LoadResetConfig, "load reset config fail"},
    {&DataCenter::LoadBossPrizeConfig, "load bossprize config fail"},
    {&DataCenter::LoadTowerWordConfig, nullptr},
};

}  // namespace

bool DataCenter::Create() {
    // Scene rows are the sign of an earlier load. The repeat is only reported; the steps below
    // still run, with reload off, so records in the id maps are replaced by fresh ones instead of
    // being updated.
    if (!m_vecScene.empty()) SendRemoteLog("DataCenter Create Repeat");
    for (const LoadStep& step : kLoadOrder) {
        if ((this->*step.load)(false)) continue;
        if (step.failText) engine::log("%s", step.failText);
        // Steps after the failed one do not run, so their tables stay as they were. The tower word
        // step also ends here, just without a log line.
        return false;
    }
    return true;
}

bool DataCenter::Refresh() {
    // The same order, except that the shop is read before the like prizes.
    std::vector<LoadStep> order(std::begin(kLoadOrder), std::end(kLoadOrder));
    auto likePrize = std::find_if(order.begin(), order.end(), [](const LoadStep& step) {
        return step.load == &DataCenter::LoadLikePrizeConfig;
    });
    // Swapping with the neighbour gives the wanted order only while the shop step directly follows
    // the like prize step in kLoadOrder. Moving either entry there changes what is swapped here,
    // and the like prize step must not become the last one.
    std::iter_swap(likePrize, likePrize + 1);
    bool result = true;
    // No early exit: a step that fails does not keep the later tables from being refreshed.
    for (const LoadStep& step : order) result = (this->*step.load)(true);
    return result;
}

// ---- string tables

bool DataCenter::LoadStringResConfig(bool reload) {
    // Drops all languages before any file is opened, unlike the other tables, which are touched
    // only after their file has parsed.
    if (reload) m_stringRes.Clear();
    for (int language = 0; language < static_cast<int>(std::size(kStringResFiles)); ++language) {
        tinyxml2::XMLDocument document;
        const tinyxml2::XMLElement* root = OpenTable(kStringResFiles[language], document);
        // A language without a usable table is skipped and does not fail the step; lookups in it
        // can still fall back on the default language.
        if (!root) continue;
        // Needed when Create runs again with reload off: texts whose rows have gone from the file
        // would otherwise stay.
        m_stringRes.ClearLanguage(language);
        if (language == kDefaultLanguage) m_stringRes.Reserve(CountRows(root));
        for (auto* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
            const char *id, *value;
            ReadStringRow(element, id, value);
            m_stringRes.Set(language, id, value);
        }
    }
    return true;
}

const std::string& DataCenter::GetStringResInfo(const std::string& id) const {
    return GetStringResInfo(id, s_nCurLanguage);
}

const std::string& DataCenter::GetStringResInfo(const std::string& id, int language) const {
    // The result is a reference, so the empty answer needs an object that outlives the call.
    static const std::string kEmpty;
    // The requested language goes first and the default second. When both are the same, a miss is
    // merely looked up twice before the empty string is given.
    for (int tried : {language, kDefaultLanguage})
        if (const std::string* text = m_stringRes.Find(id, tried)) return *text;
    return kEmpty;
}

// ---- world economy

int DataCenter::SceneOf(SceneIndex scene) {
    // Tests whether a scene was given, not its number, so an explicit 0 means scene 0. Without one
    // the player's scene is asked for at each call, and the same getter can answer from another
    // scene later.
    return scene ? *scene : OwnSceneIndex();
}

template <class T>
const std::vector<T>* DataCenter::SceneRows(const SceneTable<T>& table, SceneIndex scene) {
    return At(table, SceneOf(scene));
}

template <class T>
const T* DataCenter::SceneRow(const SceneTable<T>& table, int level, SceneIndex scene) {
    const std::vector<T>* rows = SceneRows(table, scene);
    return rows ? At(*rows, level) : nullptr;
}

// Levels are row positions from 0, so five rows give 4. Both an unknown scene and a scene without
// rows give -1, so a loop from 0 up to and including the result does nothing.
template <class T>
int DataCenter::SceneMaxLevel(const SceneTable<T>& table, SceneIndex scene) {
    const std::vector<T>* rows = SceneRows(table, scene);
    return rows ? static_cast<int>(rows->size()) - 1 : -1;
}

template <class T>
bool DataCenter::LoadSceneTable(const char* path, SceneTable<T>& table) {
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = OpenTable(path, document);
    if (!root) return false;
    // Cleared only once the new file has parsed, so a failed reload keeps the old rows. After
    // this, row pointers handed out earlier are no longer valid.
    table.clear();
    for (auto* scene = root->FirstChildElement(); scene; scene = scene->NextSiblingElement()) {
        // An element without children still adds an empty list. This keeps the position of each
        // later scene equal to its scene number. The reference holds for the whole pass because
        // the outer table grows only at the next scene.
        std::vector<T>& rows = table.emplace_back();
        rows.reserve(CountRows(scene));
        ForEachRow(scene, nullptr, [&](const ConfigRow& row) {
            T& info = rows.emplace_back();
            // The position within the scene, the same number GetTechInfoByIndex takes; only tech
            // records carry it. It is set before the row is read.
            if constexpr (std::is_same_v<T, sTechInfo>) info.index = static_cast<int>(rows.size()) - 1;
            ReadConfigRow(row, info);
        });
    }
    return true;
}

// The flat form of LoadSceneTable: a row's position in the file becomes its index, and the old
// list survives a file that cannot be opened or parsed.
template <class T>
bool DataCenter::LoadList(const char* path, std::vector<T>& list) {
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = OpenTable(path, document);
    if (!root) return false;
    list.clear();
    list.reserve(CountRows(root));
    ForEachRow(root, nullptr, [&](const ConfigRow& row) { ReadConfigRow(row, list.emplace_back()); });
    return true;
}

bool DataCenter::LoadSceneConfig(bool) {
    if (!LoadList("Config/SceneConfig.xml", m_vecScene)) return false;
    float visibleHeight = VisibleHeight();
    // Lowers a scene that is taller than the screen and leaves lower ones alone: with 960 visible,
    // 1136 becomes 960 and 800 stays. The height comes fresh from the file on each load, so a
    // changed screen size is picked up by a reload.
    for (sSceneInfo& scene : m_vecScene) scene.size.height = std::min(scene.size.height, visibleHeight);
    return true;
}

bool DataCenter::LoadBoxConfig(bool) {
    return LoadSceneTable("Config/BoxConfig.xml", m_vecBox);
}

bool DataCenter::LoadClickPowerConfig(bool) {
    return LoadSceneTable("Config/ClickPowerConfig.xml", m_vecClickPower);
}

bool DataCenter::LoadAutoClickConfig(bool) {
    return LoadSceneTable("Config/AutoClickConfig.xml", m_vecAutoClick);
}

bool DataCenter::LoadCollectorConfig(bool) {
    return LoadSceneTable("Config/CollectorConfig.xml", m_vecCollector);
}

bool DataCenter::LoadTechConfig(bool) {
    return LoadSceneTable("Config/TechConfig.xml", m_vecTech);
}

bool DataCenter::LoadMaxSceneCoinConfig(bool) {
    return LoadSceneTable("Config/MaxSceneCoinConfig.xml", m_vecMaxSceneCoin);
}

bool DataCenter::LoadCoinConfig(bool reload) {
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = OpenTable("Config/CoinConfig.xml", document);
    if (!root) return false;
    ForEachRow(root, nullptr, [&](const ConfigRow& row) {
        int id = RowID(row);
        auto known = m_mapCoin.find(id);
        // A known coin is read over its live record, so pointers to it stay valid and values
        // absent from the row survive. Coins whose rows have gone from the file are not removed.
        if (reload && known != m_mapCoin.end()) return ReadConfigRow(row, known->second, RowPass::kReload);
        // A new coin, or any coin on a first load, starts from the record's defaults. If an id
        // occurs twice on a first load, the later row replaces the earlier one whole.
        sCoinInfo info;
        ReadConfigRow(row, info);
        m_mapCoin.insert_or_assign(id, std::move(info));
    });
    return true;
}

bool DataCenter::LoadBaseConfig(bool) {
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = OpenTable("Config/BaseConfig.xml", document);
    if (!root) return false;
    // A read leaves its field alone when the attribute is absent, so without the clear a file that
    // has lost its "price" would keep the old prices.
    m_vecBasePrice.clear();
    ConfigRow(root).Read("price", m_vecBasePrice);
    ForEachRow(root, nullptr, [&](const ConfigRow& row) {
        sBaseInfo info;
        ReadConfigRow(row, info);
        // The key comes from the row, not from the record being moved. Even on a reload the record
        // is built from defaults and assigned over the old one, so values absent from the row do
        // not survive as they do for coins.
        m_mapBase.insert_or_assign(RowID(row), std::move(info));
    });
    return true;
}

const sSceneInfo* DataCenter::GetSceneInfo(int scene) const {
    return At(m_vecScene, scene);
}

const sBoxInfo* DataCenter::GetBoxInfo(int level, SceneIndex scene) const {
    return SceneRow(m_vecBox, level, scene);
}

int DataCenter::GetBoxMaxLevel(SceneIndex scene) const {
    return SceneMaxLevel(m_vecBox, scene);
}

const sClickPowerInfo* DataCenter::GetClickPowerInfo(int level, SceneIndex scene) const {
    return SceneRow(m_vecClickPower, level, scene);
}

int DataCenter::GetClickPowerMaxLevel(SceneIndex scene) const {
    return SceneMaxLevel(m_vecClickPower, scene);
}

const sAutoClickInfo* DataCenter::GetAutoClickInfo(int level, SceneIndex scene) const {
    return SceneRow(m_vecAutoClick, level, scene);
}

int DataCenter::GetAutoClickMaxLevel(SceneIndex scene) const {
    return SceneMaxLevel(m_vecAutoClick, scene);
}

const sMaxSceneCoinInfo* DataCenter::GetMaxSceneCoinInfo(int level, SceneIndex scene) const {
    return SceneRow(m_vecMaxSceneCoin, level, scene);
}

int DataCenter::GetMaxSceneCoinMaxLevel(SceneIndex scene) const {
    return SceneMaxLevel(m_vecMaxSceneCoin, scene);
}

const sCollectorInfo* DataCenter::GetCollectorInfo(int level, SceneIndex scene) const {
    return SceneRow(m_vecCollector, level, scene);
}

int DataCenter::GetCollectorMaxLevel(SceneIndex scene) const {
    return SceneMaxLevel(m_vecCollector, scene);
}

const sTechInfo* DataCenter::GetTechInfoByIndex(int index, SceneIndex scene) const {
    return SceneRow(m_vecTech, index, scene);
}

// Gives the first tech of that type in file order. An unknown scene yields the shared empty list,
// so the loop is skipped and the answer is null.
const sTechInfo* DataCenter::GetTechInfoByType(int type, SceneIndex scene) const {
    for (const sTechInfo& tech : GetAllTechInfo(scene))
        if (tech.type == type) return &tech;
    return nullptr;
}

// The static empty list lets an unknown scene be answered by reference, and callers can loop over
// the result without a check.
const std::vector<sTechInfo>& DataCenter::GetAllTechInfo(SceneIndex scene) const {
    static const std::vector<sTechInfo> kNone;
    const std::vector<sTechInfo>* rows = SceneRows(m_vecTech, scene);
    return rows ? *rows : kNone;
}

const sCoinInfo* DataCenter::GetCoinInfo(int id) const {
    return FindIn(m_mapCoin, id);
}

const sBaseInfo* DataCenter::GetBaseInfo(int id) const {
    return FindIn(m_mapBase, id);
}

int64_t DataCenter::GetBasePrice(int index) const {
    const int64_t* price = At(m_vecBasePrice, index);
    return price ? *price : 0;
}

// ---- towers, words and positions

bool DataCenter::LoadTowerViewConfig(bool reload) {
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = OpenTable("Config/TowerViewConfig.xml", document);
    if (!root) return false;
    ConfigRow(root).Read("initAttackStartDelayPre", m_fTowerViewInitAttackDelayPre);
    // Written as a plain loop because a refused row has to end the whole load, which a return
    // inside a ForEachRow callback could not do. Rows handled before it stay in the map.
    for (auto* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
        ConfigRow row(element);
        int id = RowID(row);
        auto known = m_mapTowerView.find(id);
        if (reload && known != m_mapTowerView.end()) {
            sTowerViewInfo& info = known->second;
            // Taken before the common part is read, since that may overwrite the type; the
            // parameter reader then gets the old type along with the updated record. A fresh
            // record passes 0 instead.
            int oldType = info.type;
            ReadTowerViewCommon(row, info, true);
            if (!ReadTowerViewParam(row, oldType, info)) return false;
            continue;
        }
        sTowerViewInfo info;
        ReadTowerViewCommon(row, info, false);
        if (!ReadTowerViewParam(row, 0, info)) return false;
        m_mapTowerView.insert_or_assign(id, std::move(info));
    }
    return true;
}

bool DataCenter::LoadTowerConfig(bool reload) {
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = OpenTable("Config/TowerConfig.xml", document);
    if (!root) return false;
    // Collects the rows in file order, which the map loses by sorting on id. Pointers are enough
    // because map records do not move while later rows are inserted.
    std::vector<const sTowerInfo*> rowsInFileOrder;
    ForEachRow(root, nullptr, [&](const ConfigRow& row) {
        int id = RowID(row);
        auto known = m_mapTower.find(id);
        if (reload && known != m_mapTower.end()) {
            ReadConfigRow(row, known->second, RowPass::kReload);
        } else {
            sTowerInfo info;
            ReadConfigRow(row, info);
            m_mapTower.insert_or_assign(id, std::move(info));
        }
        // The record exists by now in either branch, so the [] does not add one. A repeated id
        // puts the same pointer in twice, which the type list tolerates.
        rowsInFileOrder.push_back(&m_mapTower[id]);
    });
    BuildTowerTypeList(rowsInFileOrder);
    return true;
}

// Lists each type once, with the types unlocked by the shop in front and file order kept within
// both groups. Rows of type 3 (not shop), 7 (shop), 3 (not shop) and 5 (shop) give 7, 5, 3. A type
// with rows of both kinds counts as a shop type, because the shop pass adds it first.
void DataCenter::BuildTowerTypeList(const std::vector<const sTowerInfo*>& rowsInFileOrder) {
    m_vecTowerType.clear();
    auto addOnce = [this](int type) {
        if (std::find(m_vecTowerType.begin(), m_vecTowerType.end(), type) == m_vecTowerType.end())
            m_vecTowerType.push_back(type);
    };
    for (const sTowerInfo* tower : rowsInFileOrder)
        if (tower->unlockByShop) addOnce(tower->type);
    for (const sTowerInfo* tower : rowsInFileOrder)
        if (!tower->unlockByShop) addOnce(tower->type);
}

bool DataCenter::LoadPositionConfig(bool) {
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = OpenTable("Config/PositionConfig.xml", document);
    if (!root) return false;
    ForEachRow(root, nullptr, [&](const ConfigRow& row) {
        sPositionInfo info;
        ReadConfigRow(row, info);
        m_mapPosition.insert_or_assign(RowID(row), std::move(info));
    });
    return true;
}

bool DataCenter::LoadTowerWordConfig(bool) {
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = OpenTable("Config/WordConfig.xml", document);
    if (!root) return false;
    // Only the word table is cleared, since its rows are found by position and would pile up on a
    // reload. The node records below are keyed by id and are replaced one by one.
    m_vecTowerWordTable.clear();
    ForEachRow(root, "word",
               [&](const ConfigRow& row) { row.Read("resID", m_vecTowerWordTable.emplace_back().resID); });
    for (auto* element = root->FirstChildElement("node"); element;
         element = element->NextSiblingElement("node")) {
        sTowerWordInfo info;
        ReadConfigRow(ConfigRow(element), info);
        // The two lists must have equal length. A node that breaks this ends the load before it is
        // stored, while the nodes before it are kept.
        if (info.wordList.size() != info.bulletList.size()) return false;
        // Copied out so that the key does not depend on a record that is being moved into the map.
        const int id = info.id;
        m_mapTowerWord.insert_or_assign(id, std::move(info));
    }
    return true;
}

const sTowerViewInfo* DataCenter::GetTowerViewInfo(int id) const {
    return FindIn(m_mapTowerView, id);
}

const sTowerInfo* DataCenter::GetTowerInfo(int id) const {
    return FindIn(m_mapTower, id);
}

// Null for an unknown tower and also for one whose nextLevel is not in the table, which marks the
// top of a chain.
const sTowerInfo* DataCenter::GetTowerNextLevelInfo(int id) const {
    const sTowerInfo* tower = GetTowerInfo(id);
    return tower ? GetTowerInfo(tower->nextLevel) : nullptr;
}

// Scans in id order, so if several rows of a type are marked first, the one with the lowest id is
// given.
const sTowerInfo* DataCenter::GetTowerTypeFirstLevelTowerInfo(int type) const {
    for (const auto& [id, tower] : m_mapTower)
        if (tower.type == type && tower.first) return &tower;
    return nullptr;
}

// Climbs from the first level through nextLevel until no such tower exists: with 101 leading to
// 102 and 102 to 103, the answer is 103. A type without a first level gives 0.
int DataCenter::GetTowerTypeMaxLevelTowerID(int type) const {
    const sTowerInfo* level = GetTowerTypeFirstLevelTowerInfo(type);
    if (!level) return 0;
    // A chain never has more levels than the table has rows; a "nextLevel" loop ends there.
    for (size_t steps = 0; steps < m_mapTower.size(); ++steps) {
        const sTowerInfo* next = GetTowerInfo(level->nextLevel);
        if (!next) break;
        level = next;
    }
    return level->id;
}

// Adds up what the tower has cost from its first level to its present one. With level costs 100,
// 150 and 250, the third level gives 500. When the type has stock, the first level's cost is left
// out and the result is 400.
int64_t DataCenter::GetTowerSellAccMoney(int towerID, int) const {
    const sTowerInfo* tower = GetTowerInfo(towerID);
    if (!tower) return 0;
    const sTowerInfo* first = GetTowerTypeFirstLevelTowerInfo(tower->type);
    int64_t money = 0;
    const sTowerInfo* level = first;
    // Stops before the tower itself, whose cost is added after the loop. For a first-level tower
    // nothing is added here. The step count ends a chain that loops.
    for (size_t steps = 0; level && level->id != towerID && steps < m_mapTower.size(); ++steps) {
        money += level->cost;
        level = GetTowerInfo(level->nextLevel);
    }
    money += tower->cost;
    // Without a first level the loop added nothing, so there is nothing to take off and the
    // tower's own cost is the result.
    if (first && NumTowerStockOfType(tower->type) > 0) money -= first->cost;
    return money;
}

const sTowerWordTableInfo* DataCenter::GetTowerWordTable(int index) const {
    return At(m_vecTowerWordTable, index);
}

const sTowerWordInfo* DataCenter::GetTowerWordInfo(int id) const {
    return FindIn(m_mapTowerWord, id);
}

const sPositionInfo* DataCenter::GetPositionInfo(int id) const {
    return FindIn(m_mapPosition, id);
}

// ---- bullets

bool DataCenter::LoadBulletConfig(bool reload) {
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = OpenTable("Config/BulletConfig.xml", document);
    if (!root) return false;
    ForEachRow(root, nullptr, [&](const ConfigRow& row) {
        int id = RowID(row);
        auto known = m_mapBullet.find(id);
        // Bullets reload as coins do: a known record is updated in place and a new one starts from
        // defaults. The flag tells the row reader which of the two it is filling.
        if (reload && known != m_mapBullet.end()) return ReadBulletRow(row, known->second, true);
        sBulletInfo info;
        ReadBulletRow(row, info, false);
        m_mapBullet.insert_or_assign(id, std::move(info));
    });
    return true;
}

const sBulletInfo* DataCenter::GetBulletInfo(int id) const {
    return FindIn(m_mapBullet, id);
}

// ---- shop, prizes and tuning values

bool DataCenter::LoadLikePrizeConfig(bool) {
    return LoadList("Config/LikePrizeConfig.xml", m_vecLikePrize);
}

bool DataCenter::LoadShopConfig(bool) {
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = OpenTable("Config/ShopConfig.xml", document);
    if (!root) return false;
    m_vecShopGroup.clear();
    m_vecShopItem.clear();
    // Groups and items are gathered in separate passes by element name, so they may be mixed in
    // the file; each list keeps its own file order and its own indexes.
    ForEachRow(root, "Group",
               [&](const ConfigRow& row) { ReadConfigRow(row, m_vecShopGroup.emplace_back()); });
    ForEachRow(root, "Item", [&](const ConfigRow& row) { ReadConfigRow(row, m_vecShopItem.emplace_back()); });
    return true;
}

bool DataCenter::LoadMiscConfig(bool) {
    tinyxml2::XMLDocument document;
    const tinyxml2::XMLElement* root = OpenTable("Config/MiscConfig.xml", document);
    if (!root) return false;
    // Starts again from defaults, so a setting taken out of the file returns to its default on a
    // reload. It happens after the file has parsed, so a failed load keeps the current settings.
    m_miscConfig = sMiscConfig();
    ReadMiscConfig(root, m_miscConfig);
    return true;
}

bool DataCenter::LoadResetConfig(bool) {
    return LoadList("Config/ResetConfig.xml", m_vecReset);
}

bool DataCenter::LoadBossPrizeConfig(bool) {
    return LoadList("Config/BossPrizeConfig.xml", m_vecBossPrize);
}

const sShopItemInfo* DataCenter::GetShopItemInfo(int index) const {
    return At(m_vecShopItem, index);
}

const sShopItemInfo* DataCenter::GetShopItemInfoByFeeID(const std::string& feeId) const {
    for (const sShopItemInfo& item : m_vecShopItem)
        if (item.feeId == feeId) return &item;
    return nullptr;
}

const sShopGroupInfo* DataCenter::GetShopItemTowerRate(int index) const {
    // Both tests must come before the clamp: as a size_t, a negative index would turn huge and
    // pick the last group, and size() - 1 would wrap on an empty list.
    if (index < 0 || m_vecShopGroup.empty()) return nullptr;
    // An index past the end uses the last group: with three groups, index 7 gives the one at 2.
    return &m_vecShopGroup[std::min<size_t>(index, m_vecShopGroup.size() - 1)];
}

// Gives the tier still to be reached, not the one already reached. With tiers at 10, 50 and 100,
// 10 likes give the tier of 50, and 100 or more stay on the last one. Tiers must be in ascending
// order; the result is null only when there are none.
const sLikePrizeInfo* DataCenter::GetLikePrizeInfo(int likeNum) const {
    for (const sLikePrizeInfo& tier : m_vecLikePrize)
        if (tier.num > likeNum) return &tier;
    return m_vecLikePrize.empty() ? nullptr : &m_vecLikePrize.back();
}

// Gives the highest row already reached, or null while the number is below the first row's curNum.
const sBossPrizeConfig* DataCenter::GetBossPrizeConfig(int prizeNum) const {
    return LastRowReached(m_vecBossPrize, &sBossPrizeConfig::curNum, prizeNum);
}

// The same walk with moneyNum as the threshold, compared in the 64-bit type of the amount, so
// large sums are not cut short.
const sResetConfig* DataCenter::GetResetConfig(int64_t runMoney) const {
    return LastRowReached(m_vecReset, &sResetConfig::moneyNum, runMoney);
}
