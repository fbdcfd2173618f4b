#include "online/net_manager.h"

#include "data/global_data.h"
#include "data/save_data_center.h"

NetManager* NetManager::s_Instance = nullptr;

NetManager* NetManager::GetInstance() {
    if (!s_Instance) s_Instance = new NetManager();
    return s_Instance;
}

void NetManager::Log(const std::string& text, std::function<void()> cb) {
    m_vecLogged.push_back(text);
    if (cb) cb();
}

void NetManager::sendEvent(int type, const std::string& key, const std::string& value) {
    m_vecEvents.push_back({type, key, value});
}

void NetManager::ClearForTest() {
    m_vecLogged.clear();
    m_vecEvents.clear();
}

int64_t NetManager::GetTime() {
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData();
    return record && record->m_llServerTime > 0 ? record->m_llServerTime : 0;
}
