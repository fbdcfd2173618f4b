#include "world/angle_manager.h"

AngleManager* AngleManager::s_Instance = nullptr;

AngleManager* AngleManager::GetInstance() {
    if (!s_Instance) s_Instance = new AngleManager();
    return s_Instance;
}

sAngleInfo* AngleManager::GetAngleInfo(int) {
    return nullptr;
}
