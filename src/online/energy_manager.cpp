/*
 * Keeps a count of units that grows back with server time, and copies the count and its start time
 * into the player record. Init schedules Update once a second and loads both values; Update turns
 * whole elapsed periods into units, while UseEnergy and the fill methods change the count
 * directly. The start time matters only below the maximum, so the spend that crosses below it sets
 * a new one.
 */
#include "online/energy_manager.h"

#include <algorithm>

#include "data/save_data_center.h"
#include "engine/app/director.h"
#include "engine/scheduler/scheduler.h"
#include "online/net_manager.h"

EnergyManager* EnergyManager::s_Instance = nullptr;

EnergyManager* EnergyManager::GetInstance() {
    if (!s_Instance) s_Instance = new EnergyManager();
    return s_Instance;
}

bool EnergyManager::Init() {
    engine::Director::getInstance()->getScheduler()->schedule([this](float dt) { Update(dt); }, this, 1.0f,
                                                              false, "energyUpdate");
    return LoadSavedData();
}

bool EnergyManager::LoadSavedData() {
    const sGlobalData* record = SaveDataCenter::GetInstance()->GetGlobalData(true);
    if (record->m_nEnergyUnitNum != 0 || record->m_llEnergyRefillBeginTime != 0) {
        m_nCurUnitNum = record->m_nEnergyUnitNum;
        m_llRefillBeginTime = record->m_llEnergyRefillBeginTime;
        return true;
    }
    // With both values zero the count is seeded full and saved, so the next load finds a nonzero
    // count and takes the branch above.
    m_nCurUnitNum = m_nMaxUnitNum;
    m_llRefillBeginTime = 0;
    SaveCurEnergyUnitNum();
    return true;
}

void EnergyManager::Update(float) {
    if (m_nCurUnitNum >= m_nMaxUnitNum) return;
    const int64_t now = NetManager::GetInstance()->GetTime();
    if (m_llRefillBeginTime < 0) {
        m_llRefillBeginTime = now;
        return;
    }
    const int64_t elapsed = now - m_llRefillBeginTime;
    if (elapsed < m_llOneUnitRefillTime) return;
    // Only whole periods count: 4000 s after the start with 1 unit, 4000 / 1800 gives 2, the count
    // becomes 3 and the clock moves on by 3600 s, so the other 400 s still count towards the next
    // unit.
    const int64_t units = elapsed / m_llOneUnitRefillTime;
    if (m_nCurUnitNum + units >= m_nMaxUnitNum) {
        m_nCurUnitNum = m_nMaxUnitNum;
        SaveCurEnergyUnitNum();
        return;
    }
    m_nCurUnitNum += static_cast<int32_t>(units);
    SaveCurEnergyUnitNum();
    m_llRefillBeginTime += units * m_llOneUnitRefillTime;
    SaveRefillBeginTime();
}

bool EnergyManager::UseEnergy(int n) {
    // Going from 5 to 4 starts the clock, 7 to 6 is still full, and 3 to 2 leaves the running
    // clock alone, which keeps the progress towards the next unit.
    if (m_nCurUnitNum >= m_nMaxUnitNum && m_nCurUnitNum - n < m_nMaxUnitNum) {
        UpdateRefillBeginTime();
        SaveRefillBeginTime();
    }
    m_nCurUnitNum -= n;
    SaveCurEnergyUnitNum();
    return true;
}

void EnergyManager::FillEnergyNow() {
    if (m_nCurUnitNum >= m_nMaxUnitNum) return;
    m_nCurUnitNum = m_nMaxUnitNum;
    SaveCurEnergyUnitNum();
}

void EnergyManager::FillSomeEnergyNow(int n) {
    if (m_nCurUnitNum >= m_nMaxUnitNum) return;
    m_nCurUnitNum = std::min(m_nCurUnitNum + n, m_nMaxUnitNum);
    SaveCurEnergyUnitNum();
}

void EnergyManager::FillSomeEnergeNowForce(int n) {
    m_nCurUnitNum += n;
    SaveCurEnergyUnitNum();
}

int64_t EnergyManager::RemainOf(int64_t total) const {
    if (m_nCurUnitNum >= m_nMaxUnitNum) return 0;
    const int64_t now = NetManager::GetInstance()->GetTime();
    // A start time ahead of the current time counts as nothing elapsed.
    if (now < m_llRefillBeginTime) return total;
    const int64_t elapsed = now - m_llRefillBeginTime;
    return elapsed < total ? total - elapsed : 0;
}

int64_t EnergyManager::GetOneUnitRefillRemainTime() const {
    return RemainOf(m_llOneUnitRefillTime);
}

int64_t EnergyManager::GetAllUnitRefillRemainTime() const {
    // With 3 of 5 units the total is 2 * 1800 = 3600 s; 500 s after the start, 3100 s are left.
    return RemainOf((m_nMaxUnitNum - m_nCurUnitNum) * m_llOneUnitRefillTime);
}

void EnergyManager::SaveCurEnergyUnitNum() {
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    sGlobalData* record = save->GetGlobalData(false);
    record->m_nEnergyUnitNum = m_nCurUnitNum;
    save->SaveGlobalData(record, true);
}

void EnergyManager::SaveRefillBeginTime() {
    SaveDataCenter* save = SaveDataCenter::GetInstance();
    sGlobalData* record = save->GetGlobalData(false);
    record->m_llEnergyRefillBeginTime = m_llRefillBeginTime;
    save->SaveGlobalData(record, true);
}

void EnergyManager::UpdateRefillBeginTime() {
    m_llRefillBeginTime = NetManager::GetInstance()->GetTime();
}
