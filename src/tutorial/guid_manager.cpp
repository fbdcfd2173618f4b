#include "tutorial/guid_manager.h"

#include "data/save_data_center.h"

GuidManager* GuidManager::s_Instance = nullptr;

int GuidManager::GetGuidStep() {
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(true, true);
    return record ? record->m_nGuidStep : 0;
}
