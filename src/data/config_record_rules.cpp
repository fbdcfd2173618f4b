/*
 * Answers each question from the tables DataCenter and ItemManager hold at the moment of the call,
 * so the tables have to be loaded before a record is judged. Nothing is cached here; the one value
 * kept is the highest angel level given at construction.
 */
#include "data/config_record_rules.h"

#include <algorithm>

#include "data/data_center.h"
#include "world/item_manager.h"

int ConfigRecordRules::GetSceneCount() const {
    // Turns a highest level into a count that includes level 0: a highest of 4 gives 5.
    return DataCenter::GetInstance()->GetSceneMaxLevel() + 1;
}

int ConfigRecordRules::GetMaxLevel(eLevelTable table, int scene) const {
    const DataCenter* tables = DataCenter::GetInstance();
    switch (table) {
        case LEVEL_BOX:
            return tables->GetBoxMaxLevel(scene);
        case LEVEL_CLICK_POWER:
            return tables->GetClickPowerMaxLevel(scene);
        case LEVEL_MAX_SCENE_COIN:
            return tables->GetMaxSceneCoinMaxLevel(scene);
        case LEVEL_AUTO_CLICK:
            return tables->GetAutoClickMaxLevel(scene);
        case LEVEL_COLLECTOR:
            return tables->GetCollectorMaxLevel(scene);
        case LEVEL_ANGLE:
            // The same for every scene; the argument is ignored.
            return m_nAngelMaxLevel;
    }
    // Reached by a table value without a case above.
    return -1;
}

bool ConfigRecordRules::IsBaseID(int id) const {
    return DataCenter::GetInstance()->GetBaseInfo(id) != nullptr;
}

bool ConfigRecordRules::IsTowerID(int id) const {
    return DataCenter::GetInstance()->GetTowerInfo(id) != nullptr;
}

bool ConfigRecordRules::IsTowerType(int type) const {
    const std::vector<int>& types = DataCenter::GetInstance()->GetAllTowerType();
    return std::find(types.begin(), types.end(), type) != types.end();
}

int ConfigRecordRules::GetWordCount() const {
    return static_cast<int>(DataCenter::GetInstance()->GetAllTowerWordTable().size());
}

bool ConfigRecordRules::IsItemID(int type, int id) const {
    const sItemInfo* info = ItemManager::GetInstance()->GetItemInfo(id);
    // A known id of another type is refused as well.
    return info && info->m_nType == type;
}
