#include "boss/boss_manager.h"

BossManager* BossManager::s_Instance = nullptr;

BossManager* BossManager::GetInstance() {
    if (!s_Instance) s_Instance = new BossManager();
    return s_Instance;
}

bool BossManager::Create() {
    return true;
}
