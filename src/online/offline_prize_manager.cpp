#include "online/offline_prize_manager.h"

OfflinePrizeManager* OfflinePrizeManager::s_Instance = nullptr;

OfflinePrizeManager* OfflinePrizeManager::GetInstance() {
    if (!s_Instance) s_Instance = new OfflinePrizeManager();
    return s_Instance;
}

bool OfflinePrizeManager::Create() {
    return true;
}
