#pragma once

#include <map>

#include "world/items/item_info.h"

class ItemBase;

// The three battle items: loads their levels from "Config/ItemConfig.xml", keeps which level of each type the
// player owns (in the player record), the uses left in a boss stage and the cooldowns, and creates and ends
// the item objects. A type number outside 0..2 is no item: its questions answer false or 0 and change
// nothing.
class ItemManager {
public:
    static constexpr const char* kConfigPath = "Config/ItemConfig.xml";

    static ItemManager* GetInstance();

    // Loads the table and starts the 0.2 s cooldown step; false when the file does not parse.
    bool Create();
    bool LoadItemConfig(bool reload);
    // The scheduled step: runs the cooldowns down unless paused.
    void Update(float dt);

    sItemInfo* GetItemInfo(int id);
    const std::map<int, sItemInfo>& GetAllItemInfo() const { return m_mapItemInfo; }
    // The owned row id of the type in the player's own record; 0 for none.
    int GetCurLevelItem(int type);
    int GetItemNum(int type);
    float GetItemCDLeft(int type);
    // Owned, a use left and no cooldown running.
    bool CanUseItem(int type);
    // Spends a use and creates the owned level's item; false when not allowed or the item cannot be made.
    bool UseItem(int type);
    // One use of each type: a boss stage starts.
    void RestoreItemNum();
    void CleanItemCD();
    // Ends every live item and clears the cooldowns: a boss fight ends.
    void RemoveAllItemThing();
    void Pause();
    void Resmue();
    bool IsPause() const { return m_bPause; }
    // An item reports its end.
    void OnItemDestroy(ItemBase* item);
    // Makes the row's level the owned level of its type when it is higher, and stores the record.
    bool UnlockItem(int id);
    // Unlocks the type's first level when no level of it is owned.
    bool UnLockNextLevelItem(int type);
    // The next level's row id of the owned row; 0 for none.
    int GetNextLevelID(int type);
    // Whether the row's level (or a higher one of its type) is owned already.
    bool IsItemlock(int id);
    ItemBase* CreateItem(int id);
    // Whether a row's reader takes an attribute of that name (the content check of the shipped table).
    static bool ReadsRowAttribute(const char* attribute);
    // Thing ids of the live items with their types.
    const std::map<int, int>& GetLiveItems() const { return m_mapLiveItem; }

private:
    ItemManager() = default;

    // Reads one row element into the table (a reload keeps an existing row's cooldown and icon).
    void ReadRow(const class ConfigRow& row, bool reload);
    void LinkNextLevels();
    // Calls on every live item that is still in the battle scene.
    template <class Call>
    void ForEachLiveItem(Call call);

    bool m_bPause = false;
    std::map<int, sItemInfo> m_mapItemInfo;
    std::map<int, int> m_mapNextLevel;
    std::map<int, int> m_mapLiveItem;
    float m_arrCD[kItemTypeCount] = {};
    int m_arrFirstLevelID[kItemTypeCount] = {};
    int m_arrItemNum[kItemTypeCount] = {};
    bool m_bRemovingAll = false;

    friend class GameServices;  // deletes the instance between tests
    static ItemManager* s_Instance;
};
