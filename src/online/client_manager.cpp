#include "online/client_manager.h"

#include "data/save_data_center.h"

ClientManager* ClientManager::s_Instance = nullptr;

ClientManager* ClientManager::GetInstance() {
    if (!s_Instance) s_Instance = new ClientManager();
    return s_Instance;
}

sGlobalData* ClientManager::GetCurSceneUserGlobalData() {
    return SaveDataCenter::GetInstance()->GetGlobalData(true);
}

sTowerSaveInfo* ClientManager::GetCurSceneUserTowerByBaseID(int baseID) {
    return SaveDataCenter::GetInstance()->GetTowerInfoByBaseID(baseID);
}

bool ClientManager::IsCurSceneUserBaseUnlock(int baseID) {
    return SaveDataCenter::GetInstance()->IsBaseUnlock(baseID);
}

void ClientManager::AddMoneyToCurSceneUser(int64_t money) {
    SaveDataCenter::GetInstance()->AddMoney(money, true);
}

void ClientManager::GoToMyGame() {
    if (m_goToMyGameScene) m_goToMyGameScene();
}

int ClientManager::GetOpenUIType() {
    int type = m_nOpenUIType;
    m_nOpenUIType = OPEN_UI_NONE;
    return type;
}
