#pragma once

#include <cstdint>
#include <string>

// One battle item row ("Config/ItemConfig.xml").
struct sItemInfo {
    int32_t m_nID = 0;
    int32_t m_nType = 0;
    int32_t m_nLevel = 0;
    float m_fTime = 0;
    float m_fCD = 0;
    std::string m_strDesc;
    std::string m_strIcon;
    void* m_pParam = nullptr;
};

// The three battle items. For now it only takes its place in the start-up chain; the items join later.
class ItemManager {
public:
    static ItemManager* GetInstance();

    bool Create();

    // No item rows are read yet: nothing is owned, nothing can be used, and a boss stage's calls do nothing.
    sItemInfo* GetItemInfo(int /*id*/) { return nullptr; }
    bool CanUseItem(int /*type*/) { return false; }
    bool UseItem(int /*type*/) { return false; }
    void RestoreItemNum() {}
    void RemoveAllItemThing() {}
    bool UnlockItem(int /*id*/) { return false; }

private:
    ItemManager() = default;

    friend class GameServices;  // deletes the instance between tests
    static ItemManager* s_Instance;
};
