#include "online/ad_manager.h"

ADManager* ADManager::s_Instance = nullptr;

ADManager* ADManager::GetInstance() {
    if (!s_Instance) s_Instance = new ADManager();
    return s_Instance;
}

bool ADManager::Create() {
    return true;
}

bool ADManager::GetCanPlayVideoAd() {
    return false;
}

bool ADManager::PlayVideoAd(std::function<void(bool)>) {
    return false;
}

void ADManager::OnPlayVideoAdResult(bool) {}
