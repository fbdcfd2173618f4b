#include "panels/ui_remind_manager.h"

UIRemindManager* UIRemindManager::s_Instance = nullptr;

UIRemindManager* UIRemindManager::GetInstance() {
    if (!s_Instance) s_Instance = new UIRemindManager();
    return s_Instance;
}

bool UIRemindManager::Create() {
    return true;
}

void UIRemindManager::AddCallBack(void* owner, Callback callback) {
    if (!owner || !callback || m_mapCallback.count(owner)) return;
    m_mapCallback.emplace(owner, std::move(callback));
}

void UIRemindManager::RemoveCallBack(void* owner) {
    m_mapCallback.erase(owner);
}
