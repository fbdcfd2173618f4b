#include "online/energy_manager.h"

#include "data/global_data.h"
#include "data/save_data_center.h"

EnergyManager* EnergyManager::s_Instance = nullptr;

EnergyManager* EnergyManager::GetInstance() {
    if (!s_Instance) s_Instance = new EnergyManager();
    return s_Instance;
}

bool EnergyManager::Init() {
    return true;
}

int EnergyManager::GetCurEnergyUnitNum() const {
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(true, true);
    if (!record) return 0;
    if (record->m_nEnergyUnitNum == 0 && record->m_llEnergyRefillBeginTime == 0) return kMaxEnergyUnitNum;
    return record->m_nEnergyUnitNum;
}
