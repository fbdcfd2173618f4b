#include "online/energy_manager.h"

EnergyManager* EnergyManager::s_instance = nullptr;

EnergyManager* EnergyManager::GetInstance() {
    if (!s_instance) s_instance = new EnergyManager();
    return s_instance;
}

bool EnergyManager::Init() {
    return true;
}
