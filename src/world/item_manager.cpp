#include "world/item_manager.h"

ItemManager* ItemManager::s_Instance = nullptr;

ItemManager* ItemManager::GetInstance() {
    if (!s_Instance) s_Instance = new ItemManager();
    return s_Instance;
}

bool ItemManager::Create() {
    return true;
}
