#include "online/energy_manager.h"

EnergyManager* EnergyManager::s_Instance = nullptr;

EnergyManager* EnergyManager::GetInstance() {
    if (!s_Instance) s_Instance = new EnergyManager();
    return s_Instance;
}

bool EnergyManager::Init() {
    return true;
}
