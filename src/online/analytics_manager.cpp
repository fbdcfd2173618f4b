#include "online/analytics_manager.h"

AnalyticsManager* AnalyticsManager::s_Instance = nullptr;

AnalyticsManager* AnalyticsManager::GetInstance() {
    if (!s_Instance) s_Instance = new AnalyticsManager();
    return s_Instance;
}

void AnalyticsManager::putEvent(const std::string& name) {
    putEvent(name, std::map<std::string, std::string>());
}

void AnalyticsManager::putEvent(const std::string& name, const std::string& key, const std::string& value) {
    putEvent(name, std::map<std::string, std::string>{{key, value}});
}

void AnalyticsManager::putEvent(const std::string& name, const std::map<std::string, std::string>& params) {
    m_vecEvents.push_back({name, params});
}
