#include "online/iap_manager.h"

IAPManager* IAPManager::s_Instance = nullptr;

IAPManager* IAPManager::GetInstance() {
    if (!s_Instance) s_Instance = new IAPManager();
    return s_Instance;
}

bool IAPManager::Create() {
    return true;
}
