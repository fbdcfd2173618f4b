#include "world/angle_manager.h"

#include "data/save_data_center.h"
#include "online/client_manager.h"

AngleManager* AngleManager::s_Instance = nullptr;

AngleManager* AngleManager::GetInstance() {
    if (!s_Instance) s_Instance = new AngleManager();
    return s_Instance;
}

sAngleInfo* AngleManager::GetAngleInfo(int) {
    return nullptr;
}

bool AngleManager::Create() {
    m_bCreated = true;
    return true;
}

void AngleManager::OnEnterBackground() {
    if (!m_bCreated || !ClientManager::GetInstance()->IsSelfGameRunning()) return;
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    save->SaveGlobalData(save->GetGlobalData(false), true);
}
