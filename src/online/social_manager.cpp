#include "online/social_manager.h"

SocialManager* SocialManager::s_Instance = nullptr;

SocialManager* SocialManager::GetInstance() {
    if (!s_Instance) s_Instance = new SocialManager();
    return s_Instance;
}

bool SocialManager::Create() {
    return true;
}
